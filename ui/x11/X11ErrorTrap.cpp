// Scoped Xlib error handling; see X11ErrorTrap.h.
#include "ui/x11/X11ErrorTrap.h"

#include <mutex>

namespace {

// Innermost trap of the calling thread. Errors are delivered on the thread that reads the
// connection, which is the thread that set the trap for our own connection.
thread_local X11ErrorTrap* innermostTrap = nullptr;

std::mutex installMutex;
int liveTraps = 0;                    // guarded by installMutex
XErrorHandler hostHandler = nullptr;  // the handler before ours; guarded by installMutex

}  // namespace

int handleTrappedError(Display* display, XErrorEvent* error) {
    for (X11ErrorTrap* trap = innermostTrap; trap != nullptr; trap = trap->outer_) {
        if (trap->display_ == display) {
            trap->caught_ = true;
            return 0;
        }
    }
    // Not our connection: the host's own error, handled as the host wants.
    XErrorHandler previous = hostHandler;
    return previous != nullptr ? previous(display, error) : 0;
}

X11ErrorTrap::X11ErrorTrap(Display* display) : display_(display), outer_(innermostTrap) {
    innermostTrap = this;
    std::lock_guard<std::mutex> lock(installMutex);
    if (liveTraps++ == 0) hostHandler = XSetErrorHandler(handleTrappedError);
}

X11ErrorTrap::~X11ErrorTrap() {
    // Errors of our requests arrive only while Xlib reads our connection; collect them now,
    // while the handler is still ours.
    if (display_ != nullptr) XSync(display_, False);
    innermostTrap = outer_;
    std::lock_guard<std::mutex> lock(installMutex);
    if (--liveTraps == 0) {
        XErrorHandler current = XSetErrorHandler(hostHandler);
        // Someone else installed a handler meanwhile: theirs stays.
        if (current != handleTrappedError) XSetErrorHandler(current);
        hostHandler = nullptr;
    }
}

bool X11ErrorTrap::syncAndCheck() {
    XSync(display_, False);
    const bool caught = caught_;
    caught_ = false;
    return caught;
}
