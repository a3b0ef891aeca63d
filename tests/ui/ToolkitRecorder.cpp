#include "ToolkitRecorder.h"

#include <gtest/gtest.h>

#include "ui/CBitmap.h"

namespace toolkit_test {

namespace {

// Cairo keeps its font caches for the life of the process; release them at the end so the
// leak checker sees only what the tests leak.
struct CairoCaches : testing::Environment {
    void TearDown() override { cairo_debug_reset_static_data(); }
};
[[maybe_unused]] testing::Environment* const cairoCaches = testing::AddGlobalTestEnvironment(new CairoCaches);

}  // namespace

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

// fontconfig (2.14) loses a few bytes while parsing its configuration files the first time
// a font is chosen. That is not ours to fix, so the leak checker skips it in this program.
extern "C" __attribute__((visibility("default")))
const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
