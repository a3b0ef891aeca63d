// The patch buttons beside the display: an up/down rocker for stepping through the patch
// folder and two push buttons, open (a folder) and save (a disk). Pressed pictures sink the
// cap by a pixel and darken it.
#include "Artwork.h"
#include "Palette.h"

#include <cmath>

namespace artwork {
namespace {

// The base colour of every cap. The pressed version is darkened by 35%.
constexpr Colour kCapFace = rgb(0x4A4743);
constexpr Colour kGlyph = palette::panelPrint;

// Draws a shadow offset 0.5 px right and 1.5 px down, a face shaded from top to bottom, and an
// outline. A pressed cap starts darker and its top is lightened by only 5% instead of 20%.
void drawCap(cairo_t* cr, double left, double top, double width, double height, bool pressed) {
    setColour(cr, rgb(0x000000, 0.55));
    roundedRectangle(cr, left + 0.5, top + 1.5, width, height, 3.0);
    cairo_fill(cr);
    const Colour face = pressed ? mix(kCapFace, rgb(0x000000), 0.35) : kCapFace;
    setVerticalGradient(cr, top, top + height, mix(face, rgb(0xFFFFFF), pressed ? 0.05 : 0.2),
                        mix(face, rgb(0x000000), 0.35));
    roundedRectangle(cr, left, top, width, height, 3.0);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.0);
    setColour(cr, rgb(0x000000, 0.75));
    // The outline is inset half a pixel so the 1 px stroke covers whole pixels.
    roundedRectangle(cr, left + 0.5, top + 0.5, width - 1.0, height - 1.0, 3.0);
    cairo_stroke(cr);
}

// The tip lies at cy ∓ h/2 and the base at the other end, h being 0.8 of the size. For size 8
// pointing up, the tip is at cy - 3.2 and the base at cy + 3.2, from cx - 4 to cx + 4.
void drawTriangle(cairo_t* cr, double cx, double cy, double size, bool up, Colour colour) {
    const double h = size * 0.8;
    const double direction = up ? -1.0 : 1.0;
    cairo_move_to(cr, cx, cy + direction * h / 2.0);
    cairo_line_to(cr, cx + size / 2.0, cy - direction * h / 2.0);
    cairo_line_to(cr, cx - size / 2.0, cy - direction * h / 2.0);
    cairo_close_path(cr);
    setColour(cr, colour);
    cairo_fill(cr);
}

void drawRockerPicture(cairo_t* cr, int width, int height, int pressedHalf) {
    // pressedHalf: -1 upper, 0 none, +1 lower.
    const double left = 2.0;
    const double w = width - 4.0;
    // The rocker's cap itself is never drawn pressed; only the shading of one half below shows the
    // press.
    drawCap(cr, left, 2.0, w, height - 5.0, false);
    const double middle = height / 2.0 - 0.5;
    if (pressedHalf != 0) {
        // The pressed half tilts away: shade it.
        setColour(cr, rgb(0x000000, 0.35));
        // The shaded band covers from y 3 to middle for the upper half, or from middle to 2·middle
        // - 3 for the lower half.
        const double top = pressedHalf < 0 ? 3.0 : middle;
        cairo_rectangle(cr, left + 1.0, top, w - 2.0, middle - 3.0);
        cairo_fill(cr);
    }
    setColour(cr, rgb(0x000000, 0.6));
    // A 1 px dark divider across the middle separates the two halves.
    cairo_rectangle(cr, left + 2.0, middle - 0.5, w - 4.0, 1.0);
    cairo_fill(cr);
    const Colour upColour = pressedHalf < 0 ? mix(kGlyph, rgb(0x000000), 0.3) : kGlyph;
    const Colour downColour = pressedHalf > 0 ? mix(kGlyph, rgb(0x000000), 0.3) : kGlyph;
    // Each arrow sits 8 px from the middle. The pressed half's arrow is darkened by 30% and
    // shifted 1 px down.
    drawTriangle(cr, width / 2.0, middle - 8.0 + (pressedHalf < 0 ? 1.0 : 0.0), 8.0, true, upColour);
    drawTriangle(cr, width / 2.0, middle + 8.0 + (pressedHalf > 0 ? 1.0 : 0.0), 8.0, false, downColour);
}

void drawFolderGlyph(cairo_t* cr, double cx, double cy) {
    setColour(cr, kGlyph);
    // Tab, then the folder body.
    cairo_move_to(cr, cx - 8.0, cy - 5.0);
    cairo_line_to(cr, cx - 3.0, cy - 5.0);
    cairo_line_to(cr, cx - 1.5, cy - 3.5);
    cairo_line_to(cr, cx + 7.0, cy - 3.5);
    cairo_line_to(cr, cx + 7.0, cy + 5.0);
    cairo_line_to(cr, cx - 8.0, cy + 5.0);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColour(cr, rgb(0x2A2825));
    // A dark line across the body sets the folder's flap apart.
    cairo_rectangle(cr, cx - 8.0, cy - 1.5, 15.0, 0.8);
    cairo_fill(cr);
}

void drawDiskGlyph(cairo_t* cr, double cx, double cy) {
    setColour(cr, kGlyph);
    cairo_move_to(cr, cx - 7.0, cy - 7.0);
    cairo_line_to(cr, cx + 5.0, cy - 7.0);
    cairo_line_to(cr, cx + 7.0, cy - 5.0);
    cairo_line_to(cr, cx + 7.0, cy + 7.0);
    cairo_line_to(cr, cx - 7.0, cy + 7.0);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Shutter and label.
    setColour(cr, rgb(0x2A2825));
    // The dark shutter at the top and the label area below. A small light rectangle then cuts a
    // window into the shutter.
    cairo_rectangle(cr, cx - 4.0, cy - 7.0, 8.0, 4.5);
    cairo_fill(cr);
    cairo_rectangle(cr, cx - 5.0, cy + 0.5, 10.0, 6.5);
    cairo_fill(cr);
    setColour(cr, kGlyph);
    cairo_rectangle(cr, cx + 1.0, cy - 6.0, 2.0, 2.5);
    cairo_fill(cr);
}

// Draws two pictures stacked vertically, unpressed at y 0 and pressed at y pictureHeight. The clip
// keeps each cap's shadow out of the other picture. Pressed also sinks the cap and its glyph by 1
// px.
void drawPushPictures(cairo_t* cr, int width, int pictureHeight, void (*glyph)(cairo_t*, double, double)) {
    for (bool pressed : {false, true}) {
        cairo_save(cr);
        cairo_translate(cr, 0.0, pressed ? pictureHeight : 0.0);
        cairo_rectangle(cr, 0.0, 0.0, width, pictureHeight);
        cairo_clip(cr);
        const double sink = pressed ? 1.0 : 0.0;
        drawCap(cr, 2.0, 2.0 + sink, width - 4.0, pictureHeight - 5.0, pressed);
        glyph(cr, width / 2.0, pictureHeight / 2.0 - 0.5 + sink);
        cairo_restore(cr);
    }
}

} // namespace

// Three pictures stacked top to bottom: upper half pressed, none pressed, lower half pressed. The
// preview shows a rocker at an offset of one view height, which is the unpressed middle picture.
void drawRocker(cairo_t* cr, int width, int pictureHeight) {
    const int pressedHalves[] = {-1, 0, 1};
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 0.0, double(i) * pictureHeight);
        cairo_rectangle(cr, 0.0, 0.0, width, pictureHeight);
        cairo_clip(cr);
        drawRockerPicture(cr, width, pictureHeight, pressedHalves[i]);
        cairo_restore(cr);
    }
}

void drawOpenButton(cairo_t* cr, int width, int pictureHeight) {
    drawPushPictures(cr, width, pictureHeight, drawFolderGlyph);
}

void drawSaveButton(cairo_t* cr, int width, int pictureHeight) {
    drawPushPictures(cr, width, pictureHeight, drawDiskGlyph);
}

} // namespace artwork
