// Image to window copies; see X11ImageCopy.h.
#include "ui/x11/X11ImageCopy.h"

#include <X11/Xutil.h>
#include <cairo-xlib.h>

#include <bit>

namespace {
// Channel masks of cairo's RGB24 pixels within a 32-bit word; the window's visual must have the
// same masks for the direct path.
constexpr unsigned long kRedMask = 0xff0000;
constexpr unsigned long kGreenMask = 0x00ff00;
constexpr unsigned long kBlueMask = 0x0000ff;
constexpr int kCairoBitsPerPixel = 32;
}  // namespace

X11ImageCopy::X11ImageCopy(Display* display, Window window, Visual* visual, int depth, cairo_surface_t* image)
    : display_(display), window_(window), image_(image) {
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    // XCreateImage is tried only when the layouts match; if it fails or they differ, cairo's Xlib
    // surface over the window is used instead.
    if (visualMatchesImage(visual, depth)) {
        // The XImage borrows the cairo surface's pixels and stride, so whatever has been drawn
        // into the image is exactly what XPutImage sends.
        ximage_ = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                               reinterpret_cast<char*>(cairo_image_surface_get_data(image)),
                               static_cast<unsigned>(width), static_cast<unsigned>(height), kCairoBitsPerPixel,
                               cairo_image_surface_get_stride(image));
        gc_ = XCreateGC(display, window, 0, nullptr);
    }
    if (ximage_ == nullptr) windowSurface_ = cairo_xlib_surface_create(display, window, visual, width, height);
}

X11ImageCopy::~X11ImageCopy() {
    if (ximage_ != nullptr) {
        // XDestroyImage frees the data pointer it holds, so the pointer is cleared first.
        ximage_->data = nullptr;  // cairo's memory, not Xlib's to free
        XDestroyImage(ximage_);
    }
    if (gc_ != nullptr) XFreeGC(display_, gc_);
    if (windowSurface_ != nullptr) cairo_surface_destroy(windowSurface_);
}

bool X11ImageCopy::visualMatchesImage(Visual* visual, int depth) const {
    if (depth != 24 || visual->c_class != TrueColor || visual->red_mask != kRedMask ||
        visual->green_mask != kGreenMask || visual->blue_mask != kBlueMask)
        return false;
    // The server must order pixel bytes the way this machine stores cairo's 32-bit words, or the
    // channels would arrive byte-swapped.
    const int machineOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    if (ImageByteOrder(display_) != machineOrder) return false;
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display_, &count);
    bool matches = false;
    // Depth 24 must be stored at 32 bits per pixel; if several formats list depth 24, the last one
    // decides.
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth) matches = formats[i].bits_per_pixel == kCairoBitsPerPixel;
    if (formats != nullptr) XFree(formats);
    return matches;
}

void X11ImageCopy::copy(int x, int y, int width, int height) {
    // Completes pending cairo drawing into the image memory before that memory is sent.
    cairo_surface_flush(image_);
    if (ximage_ != nullptr) {
        XPutImage(display_, window_, gc_, ximage_, x, y, x, y, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
        return;
    }
    if (windowSurface_ == nullptr) return;
    cairo_t* cr = cairo_create(windowSurface_);
    // SOURCE replaces the window's pixels with the image's instead of blending over them; the
    // rectangle limits the fill to the copied area.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, image_, 0, 0);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
    cairo_destroy(cr);
    // Completes cairo's drawing on the window surface; flushing the connection is left to the
    // caller.
    cairo_surface_flush(windowSurface_);
}
