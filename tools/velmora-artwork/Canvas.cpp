/*
 * Owns a cairo ARGB32 image surface with its context and gathers the helpers the art files share:
 * colour mixing, rounded-rectangle paths, vertical gradients and single-line text. The text
 * helpers select the font inside a save/restore pair. They lay text out one UTF-8 sequence at a
 * time so tracking can go between characters, and textWidth and drawText both use naturalWidth, so
 * a measured width is the width drawn.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace artwork {

Colour mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// surface_ is declared before cr_, so it is created first, and cairo_create needs it; swapping the
// two declarations would hand cairo_create an unset pointer.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    // Unhinted outlines with grey antialiasing: the same pixels on every machine that has
    // the same fonts, and no colour fringes that would only suit one kind of screen.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

bool Canvas::writePng(const std::string& path) const {
    // Flushing pushes any pending drawing into the pixel data before cairo reads it for the PNG.
    cairo_surface_flush(surface_);
    const cairo_status_t status = cairo_surface_write_to_png(surface_, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), cairo_status_to_string(status));
        return false;
    }
    return true;
}

void setColour(cairo_t* cr, Colour c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius) {
    // The radius is capped at half the shorter side so the corner arcs cannot overlap: width 6,
    // height 3 and radius 2.5 give r = 1.5, a fully rounded end.
    const double r = std::min({radius, width / 2.0, height / 2.0});
    // A new sub-path keeps the outline from joining the previous current point with a stray line;
    // the four arcs then run clockwise from the top right corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - r, y + r, r, -M_PI / 2.0, 0.0);
    cairo_arc(cr, x + width - r, y + height - r, r, 0.0, M_PI / 2.0);
    cairo_arc(cr, x + r, y + height - r, r, M_PI / 2.0, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void setVerticalGradient(cairo_t* cr, double top, double bottom, Colour topColour, Colour bottomColour) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0.0, top, 0.0, bottom);
    cairo_pattern_add_color_stop_rgba(gradient, 0.0, topColour.r, topColour.g, topColour.b, topColour.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1.0, bottomColour.r, bottomColour.g, bottomColour.b,
                                      bottomColour.a);
    cairo_set_source(cr, gradient);
    // cairo_set_source keeps its own reference, so the gradient stays the source after this
    // release.
    cairo_pattern_destroy(gradient);
}

namespace {

void selectFont(cairo_t* cr, const TextStyle& style) {
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           style.weight == Weight::Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, style.sizePx);
}

// Advance of one UTF-8 character sequence (our texts are ASCII apart from a few symbols,
// which are kept whole by walking continuation bytes with their lead byte).
std::size_t characterLength(std::string_view text, std::size_t at) {
    // Counts the lead byte plus every following byte of the form 10xxxxxx, stopping at the end of
    // the text; a three-byte symbol gives 3.
    std::size_t length = 1;
    while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
        ++length;
    }
    return length;
}

double naturalWidth(cairo_t* cr, std::string_view text, const TextStyle& style) {
    double width = 0.0;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = characterLength(text, at);
        const std::string one(text.substr(at, length));
        cairo_text_extents_t extents;
        cairo_text_extents(cr, one.c_str(), &extents);
        width += extents.x_advance;
        ++characters;
        at += length;
    }
    // Tracking goes only between characters: four letters with tracking 1 add 3 px, and empty or
    // single-character text adds none.
    if (characters > 1) width += style.tracking * static_cast<double>(characters - 1);
    return width;
}

} // namespace

double textWidth(cairo_t* cr, std::string_view text, const TextStyle& style) {
    cairo_save(cr);
    selectFont(cr, style);
    const double width = naturalWidth(cr, text, style);
    cairo_restore(cr);
    return width;
}

void drawText(cairo_t* cr, std::string_view text, double x, double baselineY, Align align,
              const TextStyle& style, double maxWidth) {
    cairo_save(cr);
    selectFont(cr, style);
    const double natural = naturalWidth(cr, text, style);
    // A maxWidth of 0 or less turns squeezing off; a natural width of 40 with maxWidth 30 gives a
    // factor of 0.75 and a drawn width of 30.
    const double squeeze = (maxWidth > 0.0 && natural > maxWidth) ? maxWidth / natural : 1.0;
    const double width = natural * squeeze;
    double left = x;
    if (align == Align::Centre) left = x - width / 2.0;
    if (align == Align::Right) left = x - width;

    // Translating before scaling keeps the left edge where alignment put it, while the squeeze
    // narrows only x, so the per-character pen advances land the line within the computed width.
    cairo_translate(cr, left, baselineY);
    cairo_scale(cr, squeeze, 1.0);
    setColour(cr, style.colour);
    double pen = 0.0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = characterLength(text, at);
        const std::string one(text.substr(at, length));
        cairo_move_to(cr, pen, 0.0);
        cairo_show_text(cr, one.c_str());
        cairo_text_extents_t extents;
        cairo_text_extents(cr, one.c_str(), &extents);
        pen += extents.x_advance + style.tracking;
        at += length;
    }
    cairo_restore(cr);
}

} // namespace artwork
