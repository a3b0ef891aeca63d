// The MIDI activity lamp: a red dome in a black bezel, dark then lit.
#include "Artwork.h"
#include "Palette.h"

#include <cmath>

namespace artwork {
namespace {

// Paints the bezel, the outer ring, the glow when lit and then the dome on top, so the dome hides
// the inner part of the glow and only a halo outside the radius shows.
void drawLamp(cairo_t* cr, double cx, double cy, bool on) {
    const double radius = 5.5;
    setColour(cr, rgb(0x000000, 0.85));
    cairo_arc(cr, cx, cy, radius + 1.8, 0.0, 2.0 * M_PI);
    cairo_fill(cr);
    setColour(cr, rgb(0x6A655D));
    cairo_set_line_width(cr, 1.0);
    cairo_arc(cr, cx, cy, radius + 2.3, 0.0, 2.0 * M_PI);
    cairo_stroke(cr);

    if (on) {
        cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, radius, cx, cy, radius + 4.0);
        cairo_pattern_add_color_stop_rgba(glow, 0.0, 1.0, 0.25, 0.12, 0.5);
        cairo_pattern_add_color_stop_rgba(glow, 1.0, 1.0, 0.25, 0.12, 0.0);
        cairo_set_source(cr, glow);
        cairo_arc(cr, cx, cy, radius + 4.0, 0.0, 2.0 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    }

    const Colour body = on ? palette::ledOn : palette::ledOff;
    // The dome's light centre sits up and left of the middle to give a highlight, and the rim
    // falls to 55% of the body colour.
    cairo_pattern_t* dome = cairo_pattern_create_radial(cx - 1.5, cy - 2.0, 0.5, cx, cy, radius);
    const Colour centre = on ? rgb(0xFFD2B8) : mix(body, rgb(0xFFFFFF), 0.25);
    cairo_pattern_add_color_stop_rgb(dome, 0.0, centre.r, centre.g, centre.b);
    cairo_pattern_add_color_stop_rgb(dome, 0.5, body.r, body.g, body.b);
    cairo_pattern_add_color_stop_rgb(dome, 1.0, body.r * 0.55, body.g * 0.55, body.b * 0.55);
    cairo_set_source(cr, dome);
    cairo_arc(cr, cx, cy, radius, 0.0, 2.0 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(dome);
}

} // namespace

void drawLed(cairo_t* cr, int width, int pictureHeight) {
    for (bool on : {false, true}) {
        cairo_save(cr);
        // The lit picture sits one picture height below the dark one, 18 px down in the 36 px
        // image. The glow reaches 9.5 px from a centre 9 px from each edge, so the clip keeps it
        // out of the neighbouring picture.
        cairo_translate(cr, 0.0, on ? pictureHeight : 0.0);
        cairo_rectangle(cr, 0.0, 0.0, width, pictureHeight);
        cairo_clip(cr);
        drawLamp(cr, width / 2.0, pictureHeight / 2.0, on);
        cairo_restore(cr);
    }
}

} // namespace artwork
