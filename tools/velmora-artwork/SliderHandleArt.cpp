// Slider caps: a narrow moulded cap in the middle of the handle picture, its top face
// slightly dished, with a line across its middle that points at the scale. The picture's
// side columns stay transparent so the scale printed beside the slot is never covered.
#include "Artwork.h"
#include "Palette.h"

#include <cmath>

namespace artwork {
namespace {

double luminance(Colour c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; }

// 22 px leaves about nine pixels each side of a 39 or 40 px column for the scale.
constexpr double kCapWidth = 22.0;

} // namespace

void drawSliderHandle(cairo_t* cr, const SliderHandle& handle) {
    const double left = std::floor((handle.width - kCapWidth) / 2.0);
    const double top = 1.0;
    const double height = handle.height - 2.0;
    const double middle = handle.height / 2.0;
    const Colour light = mix(handle.cap, rgb(0xFFFFFF), 0.35);
    const Colour dark = mix(handle.cap, rgb(0x000000), 0.45);

    // Drop shadow below and to the right.
    setColour(cr, rgb(0x000000, 0.5));
    roundedRectangle(cr, left + 1.0, top + 1.0, kCapWidth, height, 2.5);
    cairo_fill(cr);

    // Sides of the cap: lit from above.
    setVerticalGradient(cr, top, top + height, light, dark);
    roundedRectangle(cr, left, top, kCapWidth, height, 2.5);
    cairo_fill(cr);

    // The top face, dished: darker toward the middle where the finger rests.
    cairo_pattern_t* dish = cairo_pattern_create_linear(0.0, top + 2.0, 0.0, top + height - 2.0);
    const Colour rim = mix(handle.cap, rgb(0xFFFFFF), 0.10);
    const Colour hollow = mix(handle.cap, rgb(0x000000), 0.10);
    cairo_pattern_add_color_stop_rgb(dish, 0.0, rim.r, rim.g, rim.b);
    cairo_pattern_add_color_stop_rgb(dish, 0.5, hollow.r, hollow.g, hollow.b);
    cairo_pattern_add_color_stop_rgb(dish, 1.0, rim.r, rim.g, rim.b);
    cairo_set_source(cr, dish);
    roundedRectangle(cr, left + 1.5, top + 2.0, kCapWidth - 3.0, height - 4.0, 1.5);
    cairo_fill(cr);
    cairo_pattern_destroy(dish);

    // Index line across the face, on the handle's middle row: the point the scale refers to.
    const bool lightCap = luminance(handle.cap) > 0.55;
    setColour(cr, lightCap ? rgb(0x1E1C19) : rgb(0xFFFFFF));
    cairo_rectangle(cr, left + 1.5, std::floor(middle), kCapWidth - 3.0, 1.0);
    cairo_fill(cr);

    // Outline.
    cairo_set_line_width(cr, 1.0);
    setColour(cr, rgb(0x000000, 0.65));
    roundedRectangle(cr, left + 0.5, top + 0.5, kCapWidth - 1.0, height - 1.0, 2.5);
    cairo_stroke(cr);
}

} // namespace artwork
