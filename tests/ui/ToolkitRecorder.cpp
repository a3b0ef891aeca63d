#include "ToolkitRecorder.h"

#include "ui/CBitmap.h"

namespace toolkit_test {

CBitmap* makeStrip(int width, int pictureHeight, int count) {
    auto* strip = new CBitmap(width, pictureHeight * count);
    cairo_t* cairo = cairo_create(strip->getSurface());
    for (int i = 0; i < count; ++i) {
        cairo_set_source_rgb(cairo, i / 255.0, 100 / 255.0, 200 / 255.0);
        cairo_rectangle(cairo, 0, i * pictureHeight, width, pictureHeight);
        cairo_fill(cairo);
    }
    cairo_destroy(cairo);
    return strip;
}

int stripIndexAt(const OffscreenPlatformFrame& platform, int x, int y) {
    const std::uint32_t rgb = platform.pixel(x, y);
    if ((rgb & 0xFFFF) != ((100u << 8) | 200u)) return -1;
    return static_cast<int>(rgb >> 16);
}

}  // namespace toolkit_test
