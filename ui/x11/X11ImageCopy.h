// Copies rectangles of a cairo RGB24 image surface into an X11 window. Where the window's
// visual stores pixels as cairo does (24-bit TrueColor, 32 bits per pixel, the machine's byte
// order: every common X server), the image's memory goes out with XPutImage as it is; other
// visuals go through cairo's Xlib surface, which converts. The direct path also keeps clear of
// the per-connection state cairo's Xlib surface leaves behind, which would otherwise grow with
// every opening of the editor (each has a connection of its own).
#pragma once

#include <X11/Xlib.h>
#include <cairo.h>

class X11ImageCopy {
public:
    // `image` must outlive this object and keep its size.
    X11ImageCopy(Display* display, Window window, Visual* visual, int depth, cairo_surface_t* image);
    ~X11ImageCopy();
    X11ImageCopy(const X11ImageCopy&) = delete;
    X11ImageCopy& operator=(const X11ImageCopy&) = delete;

    bool valid() const { return ximage_ != nullptr || windowSurface_ != nullptr; }
    // Copies the rectangle (same place in image and window). Does not flush the connection.
    void copy(int x, int y, int width, int height);

private:
    bool visualMatchesImage(Visual* visual, int depth) const;

    Display* display_;
    Window window_;
    cairo_surface_t* image_;
    XImage* ximage_ = nullptr;                 // the direct path: wraps the image's memory
    GC gc_ = nullptr;
    cairo_surface_t* windowSurface_ = nullptr;  // the converting path
};
