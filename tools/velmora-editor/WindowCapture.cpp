// Window pixels to cairo and PNG; see WindowCapture.h.
#include "WindowCapture.h"

#include <X11/Xutil.h>

#include <bit>
#include <cstdint>

namespace {

// One colour channel of a pixel, scaled to 8 bits, for any TrueColor mask.
uint32_t channel(unsigned long pixel, unsigned long mask) {
    // A zero mask has no set bit, so `max` would be 0 and the division below would divide by zero.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const unsigned long max = mask >> shift;
    // Shifts the field down to bit 0 and stretches its range to 0..255. For a 5-bit mask 0xF800:
    // shift is 11 and max is 31, so a field of 31 gives 255 and a field of 16 gives 16*255/31 =
    // 131.
    return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / max);
}

// Counts X errors while captureWindow has this handler installed. Returning 0 lets the program go
// on, where Xlib's default handler would exit.
int trappedErrors = 0;
int countError(Display*, XErrorEvent*) {
    ++trappedErrors;
    return 0;
}

}  // namespace

cairo_surface_t* captureWindow(Display* display, Window window) {
    // Flushes earlier requests, so that their errors reach the old handler and not the trap.
    XSync(display, False);
    trappedErrors = 0;
    XErrorHandler previous = XSetErrorHandler(countError);
    XWindowAttributes attributes{};
    XImage* image = nullptr;
    // XGetImage fails on a window that is not viewable, so the map state is checked first. A
    // window that goes away between the two calls raises an X error, which the trap absorbs, and
    // `image` stays null.
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
        image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                          static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    // Waits for the server to answer the requests above, so that their errors arrive before the
    // previous handler is restored.
    XSync(display, False);
    XSetErrorHandler(previous);
    if (image == nullptr) return nullptr;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image->width, image->height);
    auto* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    // The stride is in bytes; dividing by 4 turns it into a count of uint32 pixels for indexing.
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            pixels[y * stride + x] = channel(p, image->red_mask) << 16 | channel(p, image->green_mask) << 8 |
                                     channel(p, image->blue_mask);
        }
    }
    // The pixels were written directly into cairo's buffer, so cairo is told they changed.
    cairo_surface_mark_dirty(surface);
    XDestroyImage(image);
    return surface;
}

bool saveWindowAsPng(Display* display, Window window, const std::string& path, std::string& error) {
    cairo_surface_t* surface = captureWindow(display, window);
    if (surface == nullptr) {
        error = "cannot read the window's pixels";
        return false;
    }
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}
