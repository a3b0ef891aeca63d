// The bender and modulation wheel: a ribbed rubber cylinder in a recessed slot, seen from
// the front. Each picture turns the cylinder a little further, so the ribs roll with the
// value; one painted rib marks the centre. Both wheels use the strip inverted (value 1 shows
// picture 0), so picture 0 is the wheel rolled fully up and the centre value, which the
// editor shows as picture 63, has the mark exactly in the middle.
#include "Artwork.h"
#include "Palette.h"

#include <algorithm>
#include <cmath>

namespace artwork {
namespace {

constexpr double kSideMargin = 4.0;      // transparent: the two wheels' views overlap 4 px
constexpr double kRibSpacing = 10.0 * M_PI / 180.0;
constexpr double kTotalTurn = 100.0 * M_PI / 180.0;  // from one end of the travel to the other
constexpr double kVisibleArc = 72.0 * M_PI / 180.0;  // half the arc seen through the slot

struct WheelGeometry {
    double left, right, top, bottom;  // the wheel surface seen through the slot
    double centreY;
    double radius;
};

void drawSlot(cairo_t* cr, int width, int pictureHeight) {
    const double w = width - 2.0 * kSideMargin;
    // A metal bezel, lit from above, around the opening.
    setVerticalGradient(cr, 1.0, pictureHeight - 1.0, rgb(0x6E685E), rgb(0x36332E));
    roundedRectangle(cr, kSideMargin, 1.0, w, pictureHeight - 2.0, 4.0);
    cairo_fill(cr);
    setColour(cr, palette::slotDark);
    roundedRectangle(cr, kSideMargin + 2.0, 3.0, w - 4.0, pictureHeight - 6.0, 3.0);
    cairo_fill(cr);
}

void drawSurface(cairo_t* cr, const WheelGeometry& g) {
    // Lit from the front: brightest where the surface faces the player, dark at the rims.
    cairo_pattern_t* shade = cairo_pattern_create_linear(0.0, g.top, 0.0, g.bottom);
    for (int i = 0; i <= 16; ++i) {
        const double t = i / 16.0;
        const double y = g.top + t * (g.bottom - g.top);
        const double facing = std::cos(std::asin(std::clamp((g.centreY - y) / g.radius, -1.0, 1.0)));
        const double level = 0.025 + 0.30 * facing * facing * facing;
        cairo_pattern_add_color_stop_rgb(shade, t, level, level * 0.97, level * 0.93);
    }
    cairo_set_source(cr, shade);
    cairo_rectangle(cr, g.left, g.top, g.right - g.left, g.bottom - g.top);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);

    // The cylinder's ends are darker than its middle.
    cairo_pattern_t* ends = cairo_pattern_create_linear(g.left, 0.0, g.right, 0.0);
    cairo_pattern_add_color_stop_rgba(ends, 0.0, 0.0, 0.0, 0.0, 0.45);
    cairo_pattern_add_color_stop_rgba(ends, 0.2, 0.0, 0.0, 0.0, 0.0);
    cairo_pattern_add_color_stop_rgba(ends, 0.8, 0.0, 0.0, 0.0, 0.0);
    cairo_pattern_add_color_stop_rgba(ends, 1.0, 0.0, 0.0, 0.0, 0.45);
    cairo_set_source(cr, ends);
    cairo_rectangle(cr, g.left, g.top, g.right - g.left, g.bottom - g.top);
    cairo_fill(cr);
    cairo_pattern_destroy(ends);
}

void drawRib(cairo_t* cr, const WheelGeometry& g, double angle, bool marker) {
    const double y = g.centreY - g.radius * std::sin(angle);
    const double facing = std::cos(angle);
    const double thickness = std::max(0.6, 2.2 * facing);
    if (marker) {
        setColour(cr, mix(rgb(0x2A2824), palette::panelPrint, 0.35 + 0.65 * facing));
        cairo_rectangle(cr, g.left + 2.0, y - thickness, g.right - g.left - 4.0, 2.0 * thickness);
        cairo_fill(cr);
        return;
    }
    // A raised rib: its upper face catches the light, its lower face is in shadow.
    setColour(cr, rgb(0xFFFFFF, 0.08 + 0.34 * facing * facing));
    cairo_rectangle(cr, g.left, y - thickness, g.right - g.left, thickness);
    cairo_fill(cr);
    setColour(cr, rgb(0x000000, 0.55 * facing + 0.2));
    cairo_rectangle(cr, g.left, y, g.right - g.left, thickness);
    cairo_fill(cr);
}

void drawWheelPicture(cairo_t* cr, const WheelGeometry& g, double turn) {
    drawSurface(cr, g);
    cairo_save(cr);
    cairo_rectangle(cr, g.left, g.top, g.right - g.left, g.bottom - g.top);
    cairo_clip(cr);
    const int ribs = int(std::ceil((kVisibleArc + kTotalTurn) / kRibSpacing));
    for (int i = -ribs; i <= ribs; ++i) {
        const double angle = turn + i * kRibSpacing;
        if (std::abs(angle) < kVisibleArc) drawRib(cr, g, angle, i == 0);
    }
    cairo_restore(cr);

    // Inner shadow where the slot's lip overhangs the wheel.
    cairo_set_line_width(cr, 2.0);
    setColour(cr, rgb(0x000000, 0.6));
    cairo_rectangle(cr, g.left + 1.0, g.top + 1.0, g.right - g.left - 2.0, g.bottom - g.top - 2.0);
    cairo_stroke(cr);
}

} // namespace

void drawWheelStrip(cairo_t* cr, int width, int pictureHeight, int pictures) {
    const double top = 6.0;
    const double bottom = pictureHeight - 6.0;
    const WheelGeometry g{kSideMargin + 5.0, width - kSideMargin - 5.0, top, bottom, pictureHeight / 2.0,
                          (bottom - top) / 2.0 / std::sin(kVisibleArc)};
    // The editor shows picture 63 at the centre value, so that picture has no turn.
    const int centrePicture = (pictures - 1) / 2;
    const double turnPerPicture = kTotalTurn / (pictures - 1);
    for (int picture = 0; picture < pictures; ++picture) {
        cairo_save(cr);
        cairo_translate(cr, 0.0, double(picture) * pictureHeight);
        cairo_rectangle(cr, 0.0, 0.0, width, pictureHeight);
        cairo_clip(cr);
        drawSlot(cr, width, pictureHeight);
        drawWheelPicture(cr, g, (centrePicture - picture) * turnPerPicture);
        cairo_restore(cr);
    }
}

} // namespace artwork
