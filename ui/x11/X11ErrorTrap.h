// Catches the X protocol errors of our own connection while a scope runs, so that a request
// on a window the host has just destroyed cannot end the process through Xlib's default
// handler. Xlib's error handler is process-wide: ours is installed only while at least one
// trap lives, and errors of other connections (the host's) are passed to the handler that was
// there before.
#pragma once

#include <X11/Xlib.h>

class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Waits for the server to answer every request made so far and tells whether any of them
    // failed since the trap was set (or since the last call).
    bool syncAndCheck();
    // Call right after XCloseDisplay inside the trap: nothing is left to wait for.
    void displayClosed() { display_ = nullptr; }

private:
    friend int handleTrappedError(Display*, XErrorEvent*);
    Display* display_;
    bool caught_ = false;
    X11ErrorTrap* outer_;  // the trap this one nests in, on this thread
};
