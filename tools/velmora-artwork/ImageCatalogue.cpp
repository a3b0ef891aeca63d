/*
 * Lists the 17 images with their exact pixel sizes and a draw function for each; artImages exposes
 * the table as a span and findArtImage searches it by name. Strip heights are picture height times
 * picture count: 43 × 128 = 5504 for the small knobs, 126 × 64 = 8064 for the master knob and 136
 * × 128 = 17408 for the wheel.
 */
#include "ImageCatalogue.h"

#include "Artwork.h"
#include "Palette.h"

#include <array>

namespace artwork {
namespace {

// Small knobs: 128 pictures, of which a view 127 pictures tall shows 0..126.
KnobStrip smallKnob(int width, int pictureHeight, Colour pointer) {
    // The picture height passed here must match the entry's own, since the entry's total height
    // assumes 128 pictures of it.
    return {width, pictureHeight, 128, 126, pointer, false};
}

// Each lambda captures nothing, so it converts to the plain function pointer that ArtImage stores.
const std::array<ArtImage, 17> images{{
    {"VelmBackground.png", 990, 430, 430, [](cairo_t* cr) { drawBackground(cr); }},
    {"VelmKnob1.png", 40, 5504, 43,
     [](cairo_t* cr) { drawKnobStrip(cr, smallKnob(40, 43, palette::accentVcf)); }},
    {"VelmKnob2.png", 42, 4992, 39,
     [](cairo_t* cr) { drawKnobStrip(cr, smallKnob(42, 39, palette::accentVca)); }},
    {"VelmKnob3.png", 40, 5504, 43,
     [](cairo_t* cr) { drawKnobStrip(cr, smallKnob(40, 43, palette::accentDco)); }},
    {"VelmKnob4.png", 43, 5504, 43,
     [](cairo_t* cr) { drawKnobStrip(cr, smallKnob(43, 43, palette::accentPerformance)); }},
    // The master volume: 64 pictures, all shown.
    {"VelmKnob5.png", 126, 8064, 126,
     [](cairo_t* cr) { drawKnobStrip(cr, {126, 126, 64, 63, palette::panelPrint, true}); }},
    {"VelmSliderHandle1.png", 40, 25, 25, [](cairo_t* cr) { drawSliderHandle(cr, {40, 25, palette::capOrange}); }},
    {"VelmSliderHandle2.png", 39, 26, 26, [](cairo_t* cr) { drawSliderHandle(cr, {39, 26, palette::capIvory}); }},
    {"VelmSliderHandle3.png", 40, 26, 26, [](cairo_t* cr) { drawSliderHandle(cr, {40, 26, palette::capGrey}); }},
    {"VelmSliderHandle4.png", 39, 25, 25, [](cairo_t* cr) { drawSliderHandle(cr, {39, 25, palette::capBlue}); }},
    {"VelmSliderHandle5.png", 40, 30, 30, [](cairo_t* cr) { drawSliderHandle(cr, {40, 30, palette::capRed}); }},
    {"VelmButton.png", 39, 108, 54, [](cairo_t* cr) { drawTwoStateButton(cr, 39, 108, 27); }},
    {"VelmPitchbend.png", 44, 17408, 136, [](cairo_t* cr) { drawWheelStrip(cr, 44, 136, 128); }},
    {"VelmLed.png", 29, 36, 18, [](cairo_t* cr) { drawLed(cr, 29, 18); }},
    {"VelmPatchUpDown.png", 22, 114, 38, [](cairo_t* cr) { drawRocker(cr, 22, 38); }},
    {"VelmPatchOpen.png", 30, 76, 38, [](cairo_t* cr) { drawOpenButton(cr, 30, 38); }},
    {"VelmPatchSave.png", 34, 76, 38, [](cairo_t* cr) { drawSaveButton(cr, 34, 38); }},
}};

} // namespace

std::span<const ArtImage> artImages() { return images; }

// A linear search over the static table: the first entry with the name wins, and the returned
// pointer stays valid for the life of the program.
const ArtImage* findArtImage(std::string_view name) {
    for (const ArtImage& image : images) {
        if (image.name == name) return &image;
    }
    return nullptr;
}

} // namespace artwork
