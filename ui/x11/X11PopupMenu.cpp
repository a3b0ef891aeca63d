// The pop-up menu window and its modal loop; see X11PopupMenu.h.
#include "ui/x11/X11PopupMenu.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ui/x11/X11ImageCopy.h"

namespace {

// The pointer and keyboard grabs are tried at most 50 times, 10 ms apart, so a grab held by
// another client delays the menu by about half a second at most.
constexpr int kGrabAttempts = 50;
constexpr useconds_t kGrabRetryMicroseconds = 10000;
// Each wheel step scrolls this many rows: button 4 scrolls up by 3 and button 5 down by 3.
constexpr int kWheelRows = 3;

// The suggested look: Arial 12 px on a dark grey, the hovered row light grey with black text.
struct Rgb {
    double r, g, b;
};
constexpr Rgb kBackground{57 / 255.0, 60 / 255.0, 63 / 255.0};
// The border is the background darkened to 70 %; for red that is 57 × 0.7 = 39.9 out of 255.
constexpr Rgb kBorderColour{kBackground.r * 0.7, kBackground.g * 0.7, kBackground.b * 0.7};
constexpr Rgb kHover{200 / 255.0, 200 / 255.0, 200 / 255.0};
constexpr double kHoverAlpha = 235 / 255.0;
constexpr Rgb kText{1.0, 1.0, 1.0};
constexpr Rgb kDisabledText{150 / 255.0, 150 / 255.0, 150 / 255.0};
constexpr Rgb kSeparatorLine{100 / 255.0, 100 / 255.0, 100 / 255.0};
constexpr double kFontSize = 12.0;
// The text baseline sits 14 px below the top of its row.
constexpr double kBaselineInRow = 14.0;

void setSource(cairo_t* cr, Rgb c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void selectMenuFont(cairo_t* cr) {
    cairo_select_font_face(cr, "Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kFontSize);
}

// Titles are 8-bit text; cairo wants UTF-8 and draws nothing at all after invalid UTF-8. Text
// that is not valid UTF-8 is read as Latin-1.
bool isValidUtf8(const std::string& s) {
    // Reads one sequence per step: the lead byte's high bits give 0 to 3 continuation bytes, and
    // each of those must match 10xxxxxx. Any other lead byte, including a stray continuation byte,
    // rejects the whole string.
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        if (c < 0x80)
            extra = 0;
        else if ((c >> 5) == 0x6)
            extra = 1;
        else if ((c >> 4) == 0xe)
            extra = 2;
        else if ((c >> 3) == 0x1e)
            extra = 3;
        else
            return false;
        // A sequence cut off by the end of the string fails; for the single byte C3, i + extra is
        // 1, which is not below the size of 1.
        if (i + extra >= s.size()) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
        i += extra + 1;
    }
    return true;
}

// Valid UTF-8 is returned unchanged. Otherwise every byte is read as Latin-1, so the result is
// always valid UTF-8 that cairo can draw.
std::string drawableText(const std::string& title) {
    if (isValidUtf8(title)) return title;
    std::string out;
    for (const char ch : title) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            // A byte of 0x80 or more becomes two bytes; for example E9 becomes C3 A9.
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

// Measures titles on a 1×1 scratch surface with the same font the rows use. The widest advance,
// not the ink extent, is passed to placement as the text width.
double widestTitle(const std::vector<PopupMenuEntry>& entries) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    selectMenuFont(cr);
    double widest = 0.0;
    for (const PopupMenuEntry& e : entries) {
        // Separators have no text to measure and are skipped.
        if (e.kind == PopupMenuEntry::Kind::separator) continue;
        cairo_text_extents_t extents;
        cairo_text_extents(cr, drawableText(e.title).c_str(), &extents);
        widest = std::max(widest, extents.x_advance);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return widest;
}

// Owns the menu window, its cairo back buffer and the grabs. open() must succeed before run(), and
// the destructor releases everything whether or not open() got that far.
class PopupMenuWindow {
public:
    PopupMenuWindow(Display* display, std::vector<PopupMenuEntry> entries)
        : display_(display), model_(std::move(entries)) {}
    ~PopupMenuWindow() { destroy(); }
    PopupMenuWindow(const PopupMenuWindow&) = delete;
    PopupMenuWindow& operator=(const PopupMenuWindow&) = delete;

    bool open(Window panel, int x, int y);
    int run(const ForeignEventHandler& foreignEvent);

private:
    // run() loops while the outcome is open; choosing or dismissing ends the loop.
    enum class Outcome { open, chosen, dismissed };

    bool grab();
    void handle(const XEvent& event);
    void pointerMovedTo(int rootX, int rootY);
    void buttonPressed(const XButtonEvent& e);
    void buttonReleased(const XButtonEvent& e);
    void keyPressed(XKeyEvent& e);
    void chooseHighlighted();
    bool inside(int rootX, int rootY) const;
    void redraw();
    void drawRow(cairo_t* cr, int entry);
    void destroy();

    Display* display_;
    PopupMenuModel model_;
    PopupPlacement placement_;
    Window window_ = 0;
    cairo_surface_t* buffer_ = nullptr;
    std::unique_ptr<X11ImageCopy> toWindow_;
    bool grabbedPointer_ = false;
    bool grabbedKeyboard_ = false;
    Outcome outcome_ = Outcome::open;
    int chosen_ = -1;
    // A release chooses only after a press in the menu or a move: the release that ends the
    // click which opened the menu must not pick the row that happens to lie under it.
    bool armed_ = false;
    // Pointer position on the root window at the moment the menu opened, compared by
    // pointerMovedTo to arm the menu.
    int openedAtX_ = 0;
    int openedAtY_ = 0;
};

// Maps the panel point to root coordinates and lets the model place the menu on the screen. It
// then creates, maps and paints the window and records where the pointer is. Returns false when
// the point cannot be translated or the pointer grab fails; the destructor removes whatever was
// created.
bool PopupMenuWindow::open(Window panel, int x, int y) {
    const int screen = DefaultScreen(display_);
    const Window root = RootWindow(display_, screen);
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display_, panel, root, x, y, &rootX, &rootY, &child)) return false;
    placement_ = model_.place(rootX, rootY, widestTitle(model_.entries()), DisplayWidth(display_, screen),
                              DisplayHeight(display_, screen));

    XSetWindowAttributes attributes{};
    // Override-redirect keeps the window manager from framing or moving the menu.
    attributes.override_redirect = True;
    attributes.save_under = True;
    // With no background the server does not clear the window before an Expose, so the buffer copy
    // shows without a flash.
    attributes.background_pixmap = None;
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                            StructureNotifyMask;
    window_ = XCreateWindow(display_, root, placement_.x, placement_.y, static_cast<unsigned>(placement_.width),
                            static_cast<unsigned>(placement_.height), 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWOverrideRedirect | CWSaveUnder | CWBackPixmap | CWEventMask,
                            &attributes);
    // Marks the window as a pop-up menu under the EWMH window-type property.
    const Atom type = XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False);
    const Atom popupType = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False);
    XChangeProperty(display_, window_, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&popupType), 1);

    // All drawing goes to this image surface first, and toWindow_ copies it to the window.
    buffer_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, placement_.width, placement_.height);
    toWindow_ = std::make_unique<X11ImageCopy>(display_, window_, DefaultVisual(display_, screen),
                                               DefaultDepth(display_, screen), buffer_);
    XMapRaised(display_, window_);
    redraw();

    Window rootReturn = 0;
    Window childReturn = 0;
    int winX = 0;
    int winY = 0;
    unsigned int mask = 0;
    // The pointer's root position at opening is stored in openedAtX_ and openedAtY_ for the arming
    // test.
    XQueryPointer(display_, root, &rootReturn, &childReturn, &openedAtX_, &openedAtY_, &winX, &winY, &mask);
    return grab();
}

// Another client may hold a grab for a moment (the host finishing a click); try again briefly.
bool PopupMenuWindow::grab() {
    // Each grab that has already succeeded is kept and not tried again; the loop stops as soon as
    // both are held.
    for (int attempt = 0; attempt < kGrabAttempts && !(grabbedPointer_ && grabbedKeyboard_); ++attempt) {
        if (!grabbedPointer_)
            grabbedPointer_ = XGrabPointer(display_, window_, True,
                                           ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                                           GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
        if (!grabbedKeyboard_)
            grabbedKeyboard_ =
                XGrabKeyboard(display_, window_, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
        if (!(grabbedPointer_ && grabbedKeyboard_)) usleep(kGrabRetryMicroseconds);
    }
    // Without the pointer a press outside could never dismiss the menu; without the keyboard
    // only the keys are lost.
    return grabbedPointer_;
}

// Blocks until an outcome is set. Events for the menu window and every input event are handled
// here. Any other event goes to foreignEvent, and a false return dismisses the menu.
int PopupMenuWindow::run(const ForeignEventHandler& foreignEvent) {
    const int fd = ConnectionNumber(display_);
    while (outcome_ == Outcome::open) {
        // With nothing queued, the loop waits in poll on the connection so the wait does not spin.
        if (XPending(display_) == 0) {
            pollfd readable{fd, POLLIN, 0};
            poll(&readable, 1, -1);
            continue;
        }
        XEvent event;
        XNextEvent(display_, &event);
        // Input events count as ours whatever their window field says, so they are always handled
        // here.
        const bool ours = event.xany.window == window_;
        const bool input = event.type == ButtonPress || event.type == ButtonRelease || event.type == MotionNotify ||
                           event.type == KeyPress || event.type == KeyRelease;
        if (ours || input)
            handle(event);
        else if (!foreignEvent(event))
            outcome_ = Outcome::dismissed;
    }
    // A dismissal, from any cause, yields -1.
    return outcome_ == Outcome::chosen ? chosen_ : -1;
}

void PopupMenuWindow::handle(const XEvent& event) {
    // A copy, because the motion compression below overwrites the event.
    XEvent e = event;
    switch (e.type) {
    case Expose:
        if (e.xexpose.count == 0) redraw();
        break;
    case MotionNotify:
        // Queued motion events are drained so only the newest position is handled, which keeps
        // highlighting from lagging behind a fast pointer.
        while (XCheckTypedEvent(display_, MotionNotify, &e)) {
        }
        pointerMovedTo(e.xmotion.x_root, e.xmotion.y_root);
        break;
    case ButtonPress:
        buttonPressed(e.xbutton);
        break;
    case ButtonRelease:
        buttonReleased(e.xbutton);
        break;
    case KeyPress:
        keyPressed(e.xkey);
        break;
    case DestroyNotify:
        // Once the window is gone, window_ is cleared so redraw and destroy do not touch it again.
        if (e.xdestroywindow.window == window_) {
            window_ = 0;
            outcome_ = Outcome::dismissed;
        }
        break;
    default:
        break;
    }
}

// Bounds are half-open in root coordinates; with x 100 and width 150, columns 100 to 249 are
// inside.
bool PopupMenuWindow::inside(int rootX, int rootY) const {
    return rootX >= placement_.x && rootX < placement_.x + placement_.width && rootY >= placement_.y &&
           rootY < placement_.y + placement_.height;
}

void PopupMenuWindow::pointerMovedTo(int rootX, int rootY) {
    // Any position other than the one recorded at opening arms the release.
    if (rootX != openedAtX_ || rootY != openedAtY_) armed_ = true;
    // Converts to window coordinates and redraws only when the model reports a changed highlight.
    if (model_.highlightAt(rootX - placement_.x, rootY - placement_.y, placement_.width)) redraw();
}

void PopupMenuWindow::buttonPressed(const XButtonEvent& e) {
    if (!inside(e.x_root, e.y_root)) {
        outcome_ = Outcome::dismissed;  // the press is consumed: it never reaches the panel
        return;
    }
    // Buttons 4 and 5 are the wheel. After a scroll the row under the pointer has changed, so the
    // highlight is taken again.
    if (e.button == 4 || e.button == 5) {
        if (model_.scroll(e.button == 4 ? -kWheelRows : kWheelRows)) {
            model_.highlightAt(e.x_root - placement_.x, e.y_root - placement_.y, placement_.width);
            redraw();
        }
        return;
    }
    // Any other press inside arms the menu, so its release can choose.
    armed_ = true;
    pointerMovedTo(e.x_root, e.y_root);
}

void PopupMenuWindow::buttonReleased(const XButtonEvent& e) {
    // Only a left release chooses, and only when armed and inside the menu.
    if (e.button != 1 || !armed_ || !inside(e.x_root, e.y_root)) return;
    pointerMovedTo(e.x_root, e.y_root);
    chooseHighlighted();
}

void PopupMenuWindow::keyPressed(XKeyEvent& e) {
    char text[8];
    KeySym keysym = NoSymbol;
    // Only the keysym is used; the text buffer merely satisfies the call.
    XLookupString(&e, text, sizeof text, &keysym, nullptr);
    switch (keysym) {
    case XK_Escape: outcome_ = Outcome::dismissed; return;
    case XK_Up: case XK_KP_Up: model_.moveHighlight(-1); break;
    case XK_Down: case XK_KP_Down: model_.moveHighlight(+1); break;
    case XK_Return: case XK_KP_Enter: case XK_space: chooseHighlighted(); return;
    default: return;
    }
    redraw();
}

void PopupMenuWindow::chooseHighlighted() {
    const int entry = model_.highlighted();
    // With no row highlighted the choice is ignored and the menu stays open.
    if (entry < 0) return;
    chosen_ = entry;
    outcome_ = Outcome::chosen;
}

void PopupMenuWindow::redraw() {
    if (window_ == 0) return;
    cairo_t* cr = cairo_create(buffer_);
    // The whole buffer is painted in the border colour and then the inner area in the background,
    // which leaves a kBorder-wide frame.
    setSource(cr, kBorderColour);
    cairo_paint(cr);
    setSource(cr, kBackground);
    cairo_rectangle(cr, PopupMenuModel::kBorder, PopupMenuModel::kBorder,
                    placement_.width - 2 * PopupMenuModel::kBorder, placement_.height - 2 * PopupMenuModel::kBorder);
    cairo_fill(cr);
    selectMenuFont(cr);
    const int count = static_cast<int>(model_.entries().size());
    // Only the scrolled-in rows are drawn, capped at the entry count.
    const int last = std::min(count, model_.firstVisible() + model_.visibleRows());
    for (int entry = model_.firstVisible(); entry < last; ++entry) drawRow(cr, entry);
    cairo_destroy(cr);

    // The flush sends the copy at once, since run may block in poll right after.
    toWindow_->copy(0, 0, placement_.width, placement_.height);
    XFlush(display_);
}

void PopupMenuWindow::drawRow(cairo_t* cr, int entry) {
    const PopupMenuEntry& e = model_.entries()[static_cast<size_t>(entry)];
    const double top = model_.rowTop(entry);
    const double inner = placement_.width - 2 * PopupMenuModel::kBorder;
    if (e.kind == PopupMenuEntry::Kind::separator) {
        setSource(cr, kSeparatorLine);
        // A separator is a 1 px line through the middle of its row.
        cairo_rectangle(cr, PopupMenuModel::kBorder, top + PopupMenuModel::kRowHeight / 2, inner, 1);
        cairo_fill(cr);
        return;
    }
    const bool hovered = entry == model_.highlighted();
    if (hovered) {
        setSource(cr, kHover, kHoverAlpha);
        cairo_rectangle(cr, PopupMenuModel::kBorder, top, inner, PopupMenuModel::kRowHeight);
        cairo_fill(cr);
    }
    // Hovered rows use black text; otherwise selectable rows are white and the rest grey.
    setSource(cr, hovered ? Rgb{0, 0, 0} : e.selectable() ? kText : kDisabledText);
    cairo_move_to(cr, PopupMenuModel::kTextLeft, top + kBaselineInRow);
    cairo_show_text(cr, drawableText(e.title).c_str());
}

// Can be called more than once, since each resource is cleared after release. The image copy is
// reset before the surface it was built on is destroyed.
void PopupMenuWindow::destroy() {
    if (grabbedPointer_) XUngrabPointer(display_, CurrentTime);
    if (grabbedKeyboard_) XUngrabKeyboard(display_, CurrentTime);
    grabbedPointer_ = grabbedKeyboard_ = false;
    toWindow_.reset();
    if (buffer_ != nullptr) cairo_surface_destroy(buffer_);
    buffer_ = nullptr;
    if (window_ != 0) XDestroyWindow(display_, window_);
    window_ = 0;
    // Flushes so the ungrab and the window removal reach the server even when the caller does not
    // talk to it soon.
    XFlush(display_);
}

}  // namespace

// An empty menu returns -1 without making a window. The menu object cleans up on every return
// path.
int runX11PopupMenu(Display* display, Window panel, std::vector<PopupMenuEntry> entries, int x, int y,
                    const ForeignEventHandler& foreignEvent) {
    if (entries.empty()) return -1;
    PopupMenuWindow menu(display, std::move(entries));
    if (!menu.open(panel, x, y)) return -1;
    return menu.run(foreignEvent);
}
