// Reads a window's pixels back from the X server (its child windows included) into a cairo
// image, and saves them as PNG.
#pragma once

#include <X11/Xlib.h>
#include <cairo.h>

#include <string>

// An RGB24 image of the window's area; null when the window cannot be read (not viewable,
// gone). The caller destroys it.
cairo_surface_t* captureWindow(Display* display, Window window);

// Captures and writes a PNG file; false, with `error` set, on failure.
bool saveWindowAsPng(Display* display, Window window, const std::string& path, std::string& error);
