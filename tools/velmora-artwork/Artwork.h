#pragma once
// One drawing function per image family. Each draws a whole image (every picture of a
// strip, stacked top to bottom) into a context whose surface has the image's exact size.
#include "Canvas.h"

namespace artwork {

struct KnobStrip {
    int width = 0;
    int pictureHeight = 0;
    int pictures = 0;
    // The last picture the editor ever shows: its pointer stands at the clockwise end.
    // Knob views 127 pictures tall show pictures 0..126 of their 128 (see KnobArt.cpp).
    int lastShownPicture = 0;
    Colour pointer;
    bool large = false;
};
void drawKnobStrip(cairo_t* cr, const KnobStrip& strip);

struct SliderHandle {
    int width = 0;
    int height = 0;
    Colour cap;
};
void drawSliderHandle(cairo_t* cr, const SliderHandle& handle);

// Two-state push button: off in the top half, on in the bottom half; the editor shows
// only the top rowsShown rows of each half.
void drawTwoStateButton(cairo_t* cr, int width, int height, int rowsShown);

// Ribbed wheel strip: picture 0 is the wheel turned fully up, the last fully down.
void drawWheelStrip(cairo_t* cr, int width, int pictureHeight, int pictures);

// Lamp: off picture, then on picture.
void drawLed(cairo_t* cr, int width, int pictureHeight);

// Patch buttons beside the display: the up/down rocker (upper pressed, rest, lower
// pressed) and the open and save push buttons (up, pressed).
void drawRocker(cairo_t* cr, int width, int pictureHeight);
void drawOpenButton(cairo_t* cr, int width, int pictureHeight);
void drawSaveButton(cairo_t* cr, int width, int pictureHeight);

// The 990 x 430 front panel with every print, frame, slot and scale.
void drawBackground(cairo_t* cr);

} // namespace artwork
