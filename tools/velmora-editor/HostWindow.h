// A top-level X11 window that hosts a plug-in's editor, the way a DAW's plug-in window does:
// the plug-in gets its id as the parent of its own window. Owns its own display connection;
// one thread uses it.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>

class HostWindow {
public:
    // Opens the display named by $DISPLAY and creates the window, mapped and of the given
    // size. Null, with `error` set, when there is no display.
    static std::unique_ptr<HostWindow> create(int width, int height, const std::string& title, std::string& error);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    Window id() const { return window_; }
    Display* display() const { return display_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void resize(int width, int height);
    // Handles queued events without blocking. False once the user has closed the window.
    bool pumpEvents();
    // Waits until the window is mapped and viewable (at most `timeoutMs`).
    bool waitUntilViewable(int timeoutMs);
    // Destroys the window now, before the plug-in is told (a host closing abruptly).
    void destroyWindow();

private:
    HostWindow(Display* display, Window window, int width, int height);

    Display* display_;
    Window window_;
    int width_;
    int height_;
    Atom deleteWindow_ = 0;
    bool closed_ = false;
};
