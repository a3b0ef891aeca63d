// The plug-in window of the editor viewer; see HostWindow.h.
#include "HostWindow.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>

#include <chrono>

// On failure this returns null and fills error. On success the window is already mapped and
// flushed, though it may not yet be viewable.
std::unique_ptr<HostWindow> HostWindow::create(int width, int height, const std::string& title, std::string& error) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        error = "cannot open the X display (is DISPLAY set?)";
        return nullptr;
    }
    // Marking the X connection close-on-exec keeps child processes from inheriting it.
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, screen);
    // Selecting structure events is what delivers the DestroyNotify that `pumpEvents` watches for.
    attributes.event_mask = StructureNotifyMask;
    const Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                                        static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                        CWBackPixel | CWEventMask, &attributes);
    XStoreName(display, window, title.c_str());
    std::unique_ptr<HostWindow> host(new HostWindow(display, window, width, height));
    // With WM_DELETE_WINDOW registered, the window manager sends a ClientMessage when the user
    // closes the window, and `pumpEvents` turns that into closed_.
    host->deleteWindow_ = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &host->deleteWindow_, 1);
    XMapWindow(display, window);
    XFlush(display);
    return host;
}

HostWindow::HostWindow(Display* display, Window window, int width, int height)
    : display_(display), window_(window), width_(width), height_(height) {}

// The window is destroyed before the display connection it belongs to is closed.
HostWindow::~HostWindow() {
    destroyWindow();
    XCloseDisplay(display_);
}

// A window_ of 0 marks the window as gone, so later calls do nothing. XSync waits until the server
// has processed the destruction.
void HostWindow::destroyWindow() {
    if (window_ == 0) return;
    XDestroyWindow(display_, window_);
    XSync(display_, False);
    window_ = 0;
}

void HostWindow::resize(int width, int height) {
    // Ignores the call once the window is destroyed, when the size is unchanged, or when either
    // side is zero or negative.
    if (window_ == 0 || (width == width_ && height == height_) || width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(display_);
}

// Drains every queued event without blocking. closed_ stays set once either close event has
// arrived.
bool HostWindow::pumpEvents() {
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow_)
            closed_ = true;
        if (event.type == DestroyNotify && event.xdestroywindow.window == window_) closed_ = true;
    }
    return !closed_;
}

// Checks the map state, then waits up to 10 ms for input on the connection and drains events,
// until the window is viewable or the deadline passes. The result of `pumpEvents` is ignored here,
// so a close does not end the wait early.
bool HostWindow::waitUntilViewable(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display_, window_, &attributes) && attributes.map_state == IsViewable) return true;
        pollfd readable{ConnectionNumber(display_), POLLIN, 0};
        poll(&readable, 1, 10);
        pumpEvents();
    }
    return false;
}
