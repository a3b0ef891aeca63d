// Knob strips: a black knurled skirt, a domed cap and a pointer line. The light falls from
// the upper left and stays put while the knob turns; only the pointer and the knurls move.
//
// The editor's animated knob shows picture floor(floor(v * h * (n - 1)) / H) for a view of
// height h = image height / count and frame count n = floor(image height / h). Our small
// knobs have count 127 over 128 pictures, so pictures 0..126 are the ones ever shown: the
// sweep is spread over those, and picture 127 repeats the clockwise end.
#include "Artwork.h"
#include "Palette.h"

#include <algorithm>
#include <cmath>

namespace artwork {
namespace {

// The sweep of the toolkit's knob: from 3/4 pi (lower left) clockwise through 3/2 pi.
constexpr double kStartAngle = 0.75 * M_PI;
constexpr double kRangeAngle = 1.5 * M_PI;

struct KnobGeometry {
    double cx;
    double cy;
    double skirtRadius;
    double capRadius;
    int knurls;
};

KnobGeometry geometryFor(const KnobStrip& strip) {
    const double cx = strip.width / 2.0;
    const double cy = strip.pictureHeight / 2.0;
    if (strip.large) {
        // The master knob leaves a ring of 17 px of its 126 px picture for the scale.
        return {cx, cy, 45.0, 35.0, 40};
    }
    // Small knobs leave the outer pixels of their picture to the scale ticks on the panel.
    const double skirt = std::min(strip.width, strip.pictureHeight) / 2.0 - 6.0;
    return {cx, cy, skirt, skirt * 0.72, 20};
}

void drawShadow(cairo_t* cr, const KnobGeometry& g) {
    cairo_pattern_t* shadow = cairo_pattern_create_radial(g.cx + 1.0, g.cy + 2.0, g.skirtRadius * 0.8,
                                                          g.cx + 1.0, g.cy + 2.0, g.skirtRadius + 3.0);
    cairo_pattern_add_color_stop_rgba(shadow, 0.0, 0.0, 0.0, 0.0, 0.55);
    cairo_pattern_add_color_stop_rgba(shadow, 1.0, 0.0, 0.0, 0.0, 0.0);
    cairo_set_source(cr, shadow);
    cairo_arc(cr, g.cx + 1.0, g.cy + 2.0, g.skirtRadius + 3.0, 0.0, 2.0 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(shadow);
}

void drawSkirt(cairo_t* cr, const KnobGeometry& g, double angle) {
    setVerticalGradient(cr, g.cy - g.skirtRadius, g.cy + g.skirtRadius, rgb(0x4A4846), rgb(0x121110));
    cairo_arc(cr, g.cx, g.cy, g.skirtRadius, 0.0, 2.0 * M_PI);
    cairo_fill(cr);

    // Knurls turn with the knob, so a glance shows it moving even near the pointer.
    cairo_set_line_width(cr, 1.0);
    for (int i = 0; i < g.knurls; ++i) {
        const double a = angle + 2.0 * M_PI * i / g.knurls;
        const double shade = 0.5 + 0.5 * std::sin(a - 1.25 * M_PI);  // brighter toward the light
        setColour(cr, mix(rgb(0x0A0A0A, 0.7), rgb(0x6C6862, 0.7), shade));
        cairo_move_to(cr, g.cx + std::cos(a) * (g.capRadius + 1.0), g.cy + std::sin(a) * (g.capRadius + 1.0));
        cairo_line_to(cr, g.cx + std::cos(a) * (g.skirtRadius - 0.8), g.cy + std::sin(a) * (g.skirtRadius - 0.8));
        cairo_stroke(cr);
    }
    setColour(cr, rgb(0x000000, 0.8));
    cairo_arc(cr, g.cx, g.cy, g.skirtRadius - 0.5, 0.0, 2.0 * M_PI);
    cairo_stroke(cr);
}

void drawCap(cairo_t* cr, const KnobGeometry& g) {
    cairo_pattern_t* dome = cairo_pattern_create_linear(g.cx - g.capRadius, g.cy - g.capRadius,
                                                        g.cx + g.capRadius, g.cy + g.capRadius);
    cairo_pattern_add_color_stop_rgb(dome, 0.0, 0.36, 0.35, 0.34);
    cairo_pattern_add_color_stop_rgb(dome, 1.0, 0.08, 0.08, 0.08);
    cairo_set_source(cr, dome);
    cairo_arc(cr, g.cx, g.cy, g.capRadius, 0.0, 2.0 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(dome);

    // A narrow bright rim on the lit side makes the cap read as raised.
    cairo_set_line_width(cr, 1.0);
    setColour(cr, rgb(0xFFFFFF, 0.22));
    cairo_arc(cr, g.cx, g.cy, g.capRadius - 0.5, 1.0 * M_PI, 1.5 * M_PI);
    cairo_stroke(cr);
}

void drawPointer(cairo_t* cr, const KnobGeometry& g, double angle, Colour colour, bool large) {
    const double inner = large ? g.capRadius * 0.35 : g.capRadius * 0.2;
    const double outer = g.skirtRadius - (large ? 2.0 : 1.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, large ? 4.0 : 2.2);
    setColour(cr, rgb(0x000000, 0.5));
    cairo_move_to(cr, g.cx + std::cos(angle) * inner + 0.6, g.cy + std::sin(angle) * inner + 0.8);
    cairo_line_to(cr, g.cx + std::cos(angle) * outer + 0.6, g.cy + std::sin(angle) * outer + 0.8);
    cairo_stroke(cr);
    cairo_set_line_width(cr, large ? 3.0 : 1.6);
    setColour(cr, colour);
    cairo_move_to(cr, g.cx + std::cos(angle) * inner, g.cy + std::sin(angle) * inner);
    cairo_line_to(cr, g.cx + std::cos(angle) * outer, g.cy + std::sin(angle) * outer);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

} // namespace

void drawKnobStrip(cairo_t* cr, const KnobStrip& strip) {
    const KnobGeometry g = geometryFor(strip);
    for (int picture = 0; picture < strip.pictures; ++picture) {
        const double fraction = std::min(picture, strip.lastShownPicture) / double(strip.lastShownPicture);
        const double angle = kStartAngle + fraction * kRangeAngle;
        cairo_save(cr);
        cairo_translate(cr, 0.0, double(picture) * strip.pictureHeight);
        // The first and last rows stay empty: a view a fraction of a pixel taller than its
        // picture may show one row of the neighbour, which then shows nothing.
        cairo_rectangle(cr, 0.0, 1.0, strip.width, strip.pictureHeight - 2.0);
        cairo_clip(cr);
        drawShadow(cr, g);
        drawSkirt(cr, g, angle);
        drawCap(cr, g);
        drawPointer(cr, g, angle, strip.pointer, strip.large);
        cairo_restore(cr);
    }
}

} // namespace artwork
