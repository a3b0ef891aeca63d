// Slider caps: a narrow moulded cap in the middle of the handle picture, with a line across
// its middle that points at the scale. The picture's side columns stay transparent so the
// scale printed beside the slot is never covered.
#include "Artwork.h"
#include "Palette.h"

#include <cmath>

namespace artwork {
namespace {

double luminance(Colour c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; }

// Cap width by handle width: 22 px leaves nine pixels each side of a 40 px column.
constexpr double kCapWidth = 22.0;

} // namespace

void drawSliderHandle(cairo_t* cr, const SliderHandle& handle) {
    const double left = std::floor((handle.width - kCapWidth) / 2.0);
    const double top = 1.0;
    const double height = handle.height - 2.0;
    const double middle = handle.height / 2.0;

    // Drop shadow below and to the right.
    setColour(cr, rgb(0x000000, 0.45));
    roundedRectangle(cr, left + 1.0, top + 1.5, kCapWidth, height, 2.5);
    cairo_fill(cr);

    // Body: lit from above, darker toward the bottom edge.
    setVerticalGradient(cr, top, top + height, mix(handle.cap, rgb(0xFFFFFF), 0.28),
                        mix(handle.cap, rgb(0x000000), 0.35));
    roundedRectangle(cr, left, top, kCapWidth, height, 2.5);
    cairo_fill(cr);

    // The finger dish: a flatter face inset from the edges.
    setVerticalGradient(cr, top + 2.0, top + height - 2.0, mix(handle.cap, rgb(0x000000), 0.12),
                        mix(handle.cap, rgb(0xFFFFFF), 0.12));
    roundedRectangle(cr, left + 2.0, top + 2.0, kCapWidth - 4.0, height - 4.0, 1.5);
    cairo_fill(cr);

    // Grip ridges above and below the index line.
    cairo_set_line_width(cr, 1.0);
    const bool lightCap = luminance(handle.cap) > 0.55;
    for (double dy = 4.0; middle + dy < top + height - 3.0; dy += 3.0) {
        for (double y : {middle - dy, middle + dy}) {
            setColour(cr, rgb(0x000000, 0.22));
            cairo_move_to(cr, left + 4.0, y);
            cairo_line_to(cr, left + kCapWidth - 4.0, y);
            cairo_stroke(cr);
            setColour(cr, rgb(0xFFFFFF, 0.18));
            cairo_move_to(cr, left + 4.0, y + 1.0);
            cairo_line_to(cr, left + kCapWidth - 4.0, y + 1.0);
            cairo_stroke(cr);
        }
    }

    // Index line, centred on the handle's middle row, the point the scale refers to.
    setColour(cr, lightCap ? rgb(0x1A1815) : rgb(0xFFFFFF));
    cairo_rectangle(cr, left + 1.0, middle - 0.75, kCapWidth - 2.0, 1.5);
    cairo_fill(cr);

    // Outline.
    setColour(cr, rgb(0x000000, 0.6));
    roundedRectangle(cr, left + 0.5, top + 0.5, kCapWidth - 1.0, height - 1.0, 2.5);
    cairo_stroke(cr);
}

} // namespace artwork
