// The latching push button: a dark square cap with a lamp window. Off in the upper half of
// the image, on in the lower half; the editor shows the top rows of each half only.
#include "Artwork.h"
#include "Palette.h"

namespace artwork {
namespace {

void drawButtonFace(cairo_t* cr, int width, int rows, bool on) {
    const double left = 3.0;
    const double top = 2.0;
    const double w = width - 6.0;
    const double h = rows - 4.0;

    setColour(cr, rgb(0x000000, 0.5));
    roundedRectangle(cr, left + 1.0, top + 1.5, w, h, 2.5);
    cairo_fill(cr);

    // A latched button sits a little deeper: its face is darker and its light edge thinner.
    const Colour face = on ? rgb(0x2C2B29) : rgb(0x3A3835);
    setVerticalGradient(cr, top, top + h, mix(face, rgb(0xFFFFFF), 0.18), mix(face, rgb(0x000000), 0.4));
    roundedRectangle(cr, left, top, w, h, 2.5);
    cairo_fill(cr);
    setVerticalGradient(cr, top + 2.0, top + h - 2.0, face, mix(face, rgb(0xFFFFFF), on ? 0.03 : 0.08));
    roundedRectangle(cr, left + 2.0, top + (on ? 2.5 : 2.0), w - 4.0, h - 4.5, 1.5);
    cairo_fill(cr);

    // Lamp window across the upper part of the cap.
    const double lampLeft = left + 7.0;
    const double lampWidth = w - 14.0;
    const double lampTop = top + 5.0;
    setColour(cr, rgb(0x000000, 0.7));
    roundedRectangle(cr, lampLeft - 1.0, lampTop - 1.0, lampWidth + 2.0, 5.0, 1.5);
    cairo_fill(cr);
    setColour(cr, on ? palette::ledOn : palette::ledOff);
    roundedRectangle(cr, lampLeft, lampTop, lampWidth, 3.0, 1.0);
    cairo_fill(cr);
    if (on) {
        // Glow spilling onto the cap around the lit lamp.
        cairo_pattern_t* glow = cairo_pattern_create_radial(width / 2.0, lampTop + 1.5, 1.0, width / 2.0,
                                                            lampTop + 1.5, lampWidth * 0.7);
        cairo_pattern_add_color_stop_rgba(glow, 0.0, 1.0, 0.35, 0.2, 0.45);
        cairo_pattern_add_color_stop_rgba(glow, 1.0, 1.0, 0.35, 0.2, 0.0);
        cairo_set_source(cr, glow);
        cairo_rectangle(cr, left + 2.0, top + 2.0, w - 4.0, h - 4.0);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    }

    setColour(cr, rgb(0x000000, 0.7));
    cairo_set_line_width(cr, 1.0);
    roundedRectangle(cr, left + 0.5, top + 0.5, w - 1.0, h - 1.0, 2.5);
    cairo_stroke(cr);
}

} // namespace

void drawTwoStateButton(cairo_t* cr, int width, int height, int rowsShown) {
    for (bool on : {false, true}) {
        cairo_save(cr);
        cairo_translate(cr, 0.0, on ? height / 2.0 : 0.0);
        cairo_rectangle(cr, 0.0, 0.0, width, rowsShown);
        cairo_clip(cr);
        drawButtonFace(cr, width, rowsShown, on);
        cairo_restore(cr);
    }
}

} // namespace artwork
