// The editor's X11 window; see X11PlatformFrame.h. Everything here runs on the host's editor
// thread (open, idle, close), and every use of the connection is inside an X11ErrorTrap, so
// a window the host has already destroyed costs an ignored error, never the process.
#include "ui/x11/X11PlatformFrame.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <fcntl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "ui/CFrame.h"
#include "ui/COptionMenu.h"
#include "ui/x11/X11ErrorTrap.h"
#include "ui/x11/X11ImageCopy.h"
#include "ui/x11/X11InputMapping.h"
#include "ui/x11/X11PopupMenu.h"

namespace {

// StructureNotifyMask delivers DestroyNotify for the panel itself, which is how serveWindowEvent
// learns that the host destroyed it.
constexpr long kPanelEvents = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                              EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask |
                              FocusChangeMask | StructureNotifyMask;
// One idle pass handles at most this many events, so a flood cannot hold the host's thread.
constexpr int kMaxEventsPerPass = 1000;
// The XEMBED flag that marks the window as mapped; it is sent as the second item of _XEMBED_INFO.
constexpr long kXembedMapped = 1;

// A whole-pixel rectangle given by origin and size, as X and cairo take it, unlike CRect's four
// edges.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

Display* openOwnDisplay() {
    // Each frame opens a connection of its own, so the error traps can tell its errors apart from
    // the host's by display.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return nullptr;
    // File dialogs are started from this process: they must not inherit our connection.
    const int fd = ConnectionNumber(display);
    // FD_CLOEXEC makes the descriptor close in any program that this process execs.
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
    return display;
}

// The rectangle's whole pixels, cut to the panel.
PixelRect pixelsOf(const CRect& r, int panelWidth, int panelHeight) {
    // Edges are rounded outward, so fractional edges still cover every pixel they touch: left 10.4
    // and right 20.2 give pixels 10 to 20, width 21 - 10 = 11.
    const int left = std::max(0, static_cast<int>(std::floor(r.left)));
    const int top = std::max(0, static_cast<int>(std::floor(r.top)));
    const int right = std::min(panelWidth, static_cast<int>(std::ceil(r.right)));
    const int bottom = std::min(panelHeight, static_cast<int>(std::ceil(r.bottom)));
    // A rectangle lying wholly outside the panel comes out with zero width or height, and paint
    // skips it.
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Builds one entry per menu index, in order, so a row index is also a menu index. A null item
// becomes an empty, enabled and selectable row.
std::vector<PopupMenuEntry> popupEntriesOf(COptionMenu& menu) {
    std::vector<PopupMenuEntry> entries;
    for (int i = 0; i < menu.getNbEntries(); ++i) {
        const CMenuItem* item = menu.getEntry(i);
        PopupMenuEntry entry;
        if (item != nullptr) {
            entry.title = item->getTitle();
            entry.enabled = item->isEnabled();
            if (item->isSeparator())
                entry.kind = PopupMenuEntry::Kind::separator;
            else if (item->isTitle())
                entry.kind = PopupMenuEntry::Kind::heading;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

class X11PlatformFrame final : public IPlatformFrame {
public:
    // The frame owns the connection: its destructor closes it.
    X11PlatformFrame(Display* display, int width, int height) : display_(display), width_(width), height_(height) {}
    ~X11PlatformFrame() override;
    X11PlatformFrame(const X11PlatformFrame&) = delete;
    X11PlatformFrame& operator=(const X11PlatformFrame&) = delete;

    bool createWindow(Window parent);

    void processEvents(CFrame& frame) override;
    void paint(CFrame& frame, const std::vector<CRect>& dirty) override;
    void serviceWhileModal() override;
    int popupMenu(COptionMenu& menu, CPoint where) override;

private:
    void dispatch(CFrame& frame, XEvent& event);
    // Expose and DestroyNotify of the panel, served the same way in every state. False once
    // the window is gone.
    bool serveWindowEvent(const XEvent& event);
    void drawIntoBuffer(CFrame& frame, const PixelRect& r);
    void copyToWindow(const PixelRect& r);
    bool nextEventIsMotion();

    Display* display_;
    int width_;
    int height_;
    Window window_ = 0;
    bool windowDestroyed_ = false;  // by the host, with its own window
    // The RGB24 back buffer that the frame draws into; every window update is copied from it.
    cairo_surface_t* buffer_ = nullptr;
    // Copies from buffer_ to window_; it is made only after the buffer exists.
    std::unique_ptr<X11ImageCopy> toWindow_;
    bool bufferComplete_ = false;  // the whole panel has been drawn once
};

bool X11PlatformFrame::createWindow(Window parent) {
    X11ErrorTrap trap(display_);
    XWindowAttributes parentAttributes{};
    // Syncing here catches an invalid parent id before any window is created under it.
    if (!XGetWindowAttributes(display_, parent, &parentAttributes) || trap.syncAndCheck()) return false;

    // The parent's visual and depth; no background, so the server never clears the window
    // before we copy into it and nothing flickers.
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.colormap = parentAttributes.colormap;
    attributes.event_mask = kPanelEvents;
    // Placed at the parent's top-left corner, with the panel's size and no border.
    window_ = XCreateWindow(display_, parent, 0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_), 0,
                            parentAttributes.depth, InputOutput, parentAttributes.visual,
                            CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask, &attributes);
    // A failed create leaves no window, so window_ is reset and the destructor skips
    // XDestroyWindow.
    if (trap.syncAndCheck()) {
        window_ = 0;
        return false;
    }

    // XEMBED-aware hosts read this; VST 2.4 hosts expect us to map the window ourselves.
    const Atom xembedInfo = XInternAtom(display_, "_XEMBED_INFO", False);
    // XEMBED version 0 and the mapped flag. Xlib takes format-32 property data as an array of
    // longs.
    const long info[2] = {0, kXembedMapped};
    XChangeProperty(display_, window_, xembedInfo, xembedInfo, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(info), 2);
    XMapWindow(display_, window_);

    buffer_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
    // On failure, cairo returns an error surface rather than null, so the destructor still
    // destroys buffer_.
    if (cairo_surface_status(buffer_) != CAIRO_STATUS_SUCCESS) return false;
    toWindow_ = std::make_unique<X11ImageCopy>(display_, window_, parentAttributes.visual, parentAttributes.depth,
                                               buffer_);
    XFlush(display_);
    // False when neither copy path could be set up; createX11PlatformFrame then discards the
    // frame.
    return toWindow_->valid();
}

// Destroy the window (unless the host already did, with its own), free the surfaces, then
// close the connection.
X11PlatformFrame::~X11PlatformFrame() {
    {
        // The window, the copier's GC and the surfaces are released in an inner scope, so this
        // trap syncs and collects their errors before the connection closes.
        X11ErrorTrap trap(display_);
        if (window_ != 0 && !windowDestroyed_) XDestroyWindow(display_, window_);
        toWindow_.reset();
        if (buffer_ != nullptr) cairo_surface_destroy(buffer_);
    }
    // A second trap covers errors raised while closing; displayClosed stops its destructor from
    // syncing a closed connection.
    X11ErrorTrap closing(display_);
    XCloseDisplay(display_);
    closing.displayClosed();
}

void X11PlatformFrame::processEvents(CFrame& frame) {
    X11ErrorTrap trap(display_);
    // XPending flushes and counts arrived events without blocking. The loop stops after
    // kMaxEventsPerPass even when more are queued, leaving them for the next pass.
    for (int handled = 0; handled < kMaxEventsPerPass && XPending(display_) > 0; ++handled) {
        XEvent event;
        XNextEvent(display_, &event);
        dispatch(frame, event);
    }
}

bool X11PlatformFrame::nextEventIsMotion() {
    // QueuedAlready counts only events already read, so the XPeekEvent that follows returns at
    // once instead of blocking.
    if (XEventsQueued(display_, QueuedAlready) == 0) return false;
    XEvent next;
    XPeekEvent(display_, &next);
    return next.type == MotionNotify && next.xmotion.window == window_;
}

void X11PlatformFrame::dispatch(CFrame& frame, XEvent& event) {
    // Events of other windows on this connection are not handled here.
    if (event.xany.window != window_) return;
    switch (event.type) {
    case Expose:
        // Before the first full paint the buffer holds nothing worth showing, so the exposed area
        // goes to the frame as invalid and the next paint draws it.
        if (!bufferComplete_) {
            frame.invalidRect(CRect(event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                                    event.xexpose.y + event.xexpose.height));
            break;
        }
        serveWindowEvent(event);
        break;
    case ButtonPress:
    case ButtonRelease: {
        CPoint where(event.xbutton.x, event.xbutton.y);
        // Only the modifier bits are taken from state, because state lists the buttons held before
        // the event; the event's own button is added from its number.
        const int32_t modifiers = buttonStateFromXState(event.xbutton.state) & CButtonState::kModifierMask;
        // Buttons 4 to 7 are the wheel: a press gives one notch, and the matching release is
        // dropped.
        if (const auto distance = wheelDistanceOfXButton(event.xbutton.button)) {
            if (event.type == ButtonPress) frame.onWheel(where, *distance, CButtonState(modifiers));
            break;
        }
        const int32_t button = buttonBitOfXButton(event.xbutton.button);
        // Buttons with no toolkit bit are ignored on press and on release.
        if (button == 0) break;
        CButtonState state(modifiers | button);
        if (event.type == ButtonPress) {
            // When the drag's button is no longer held, its release was lost, so the open gesture
            // is ended before the new press starts another.
            if (pressShowsLostRelease(frame.getCapturedButton(), event.xbutton.state)) frame.endMouseGesture();
            frame.onMouseDown(where, state);
        } else {
            frame.onMouseUp(where, state);
        }
        break;
    }
    case LeaveNotify:
        if (crossingEndsDrag(event.type, event.xcrossing.mode)) frame.endMouseGesture();
        break;
    case FocusOut:
        if (crossingEndsDrag(event.type, event.xfocus.mode)) frame.endMouseGesture();
        break;
    case MotionNotify: {
        // A drag delivers many positions; only the newest matters.
        if (nextEventIsMotion()) break;
        CPoint where(event.xmotion.x, event.xmotion.y);
        // Motion passes every held button and modifier from state, unlike presses, which carry
        // only their own button.
        frame.onMouseMoved(where, CButtonState(buttonStateFromXState(event.xmotion.state)));
        break;
    }
    case KeyPress:
    case KeyRelease: {
        char text[8] = {};
        KeySym keysym = NoSymbol;
        // XLookupString applies the keyboard mapping and modifiers. The text is used only when it
        // is a single byte, so longer results give no character.
        const int length = XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr);
        VstKeyCode code = keyCodeFromX(keysym, length == 1 ? text[0] : 0, event.xkey.state);
        if (event.type == KeyPress)
            frame.onKeyDown(code);
        else
            frame.onKeyUp(code);
        break;
    }
    default:
        // Here this reaches DestroyNotify; serveWindowEvent ignores the other events that land
        // here, such as EnterNotify or FocusIn.
        serveWindowEvent(event);
        break;
    }
}

bool X11PlatformFrame::serveWindowEvent(const XEvent& event) {
    // Events of other windows are not served; the result only reports whether the panel still
    // exists.
    if (event.xany.window != window_) return !windowDestroyed_;
    if (event.type == DestroyNotify) {
        // From now on, copies to the window stop and the destructor skips XDestroyWindow.
        windowDestroyed_ = true;
    } else if (event.type == Expose && bufferComplete_) {
        // Expose is served straight from the buffer, without asking the frame to redraw.
        copyToWindow({event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height});
        XFlush(display_);
    }
    return !windowDestroyed_;
}

void X11PlatformFrame::paint(CFrame& frame, const std::vector<CRect>& dirty) {
    // With no dirty rectangles there is no trap, no drawing and no flush.
    if (dirty.empty()) return;
    X11ErrorTrap trap(display_);
    std::vector<PixelRect> rects;
    if (!bufferComplete_) {
        // The first paint draws the whole panel, so that any later Expose has content.
        rects.push_back({0, 0, width_, height_});
        // From here on, Expose is copied from the buffer. On this first pass the dirty list is
        // ignored, because the whole panel is drawn.
        bufferComplete_ = true;
    } else {
        for (const CRect& r : dirty) {
            const PixelRect pixels = pixelsOf(r, width_, height_);
            if (pixels.width > 0 && pixels.height > 0) rects.push_back(pixels);
        }
    }
    // Every rectangle is drawn before any is copied, so overlapping rectangles reach the window in
    // their final state.
    for (const PixelRect& r : rects) drawIntoBuffer(frame, r);
    for (const PixelRect& r : rects) copyToWindow(r);
    // One flush sends all of this paint's copies to the server.
    XFlush(display_);
}

void X11PlatformFrame::drawIntoBuffer(CFrame& frame, const PixelRect& r) {
    cairo_t* cr = cairo_create(buffer_);
    // The clip keeps drawRect from touching pixels outside the rectangle, so the rest of the
    // buffer still matches the window.
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
    frame.drawRect(cr, CRect(r.x, r.y, r.x + r.width, r.y + r.height));
    cairo_destroy(cr);
}

void X11PlatformFrame::copyToWindow(const PixelRect& r) {
    // After DestroyNotify, or without a copier, drawing stays in the buffer only.
    if (windowDestroyed_ || !toWindow_) return;
    toWindow_->copy(r.x, r.y, r.width, r.height);
}

void X11PlatformFrame::serviceWhileModal() {
    X11ErrorTrap trap(display_);
    // The same bounded drain as processEvents, but every event goes only to serveWindowEvent:
    // Expose and DestroyNotify are handled, and clicks and keys are dropped.
    for (int handled = 0; handled < kMaxEventsPerPass && XPending(display_) > 0; ++handled) {
        XEvent event;
        XNextEvent(display_, &event);
        serveWindowEvent(event);  // input is dropped
    }
}

int X11PlatformFrame::popupMenu(COptionMenu& menu, CPoint where) {
    // A destroyed panel cannot anchor a pop-up, so the call reads as dismissed.
    if (windowDestroyed_) return -1;
    X11ErrorTrap trap(display_);
    // where is rounded to whole pixels. The callback hands events to serveWindowEvent and returns
    // whether the panel still exists.
    return runX11PopupMenu(display_, window_, popupEntriesOf(menu), static_cast<int>(std::lround(where.x)),
                           static_cast<int>(std::lround(where.y)),
                           [this](const XEvent& event) { return serveWindowEvent(event); });
}

}  // namespace

std::unique_ptr<IPlatformFrame> createX11PlatformFrame(void* parentWindow, int width, int height) {
    // A null parent or an empty size gives no frame, before any connection is opened.
    if (parentWindow == nullptr || width <= 0 || height <= 0) return nullptr;
    Display* display = openOwnDisplay();
    if (display == nullptr) return nullptr;
    auto frame = std::make_unique<X11PlatformFrame>(display, width, height);
    // The parent arrives as a void* holding an X window id. On failure, the frame's destructor
    // releases whatever was made and closes the connection.
    if (!frame->createWindow(static_cast<Window>(reinterpret_cast<uintptr_t>(parentWindow)))) return nullptr;
    return frame;
}
