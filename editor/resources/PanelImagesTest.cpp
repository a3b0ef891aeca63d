// Every image the editor loads is embedded, decodes with cairo and has the pixel size its
// layout is drawn for (a wrong size shifts every picture of a strip).
#include "editor/resources/PanelImages.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <string_view>

namespace {

struct ExpectedSize {
    std::string_view name;
    int width;
    int height;
};

constexpr ExpectedSize kExpected[] = {
    {"VelmBackground.png", 990, 430},   {"VelmKnob1.png", 40, 5504},        {"VelmKnob2.png", 42, 4992},
    {"VelmKnob3.png", 40, 5504},        {"VelmKnob4.png", 43, 5504},        {"VelmKnob5.png", 126, 8064},
    {"VelmSliderHandle1.png", 40, 25},  {"VelmSliderHandle2.png", 39, 26},  {"VelmSliderHandle3.png", 40, 26},
    {"VelmSliderHandle4.png", 39, 25},  {"VelmSliderHandle5.png", 40, 30},  {"VelmButton.png", 39, 108},
    {"VelmPitchbend.png", 44, 17408},   {"VelmLed.png", 29, 36},            {"VelmPatchUpDown.png", 22, 114},
    {"VelmPatchOpen.png", 30, 76},      {"VelmPatchSave.png", 34, 76},
};

struct Reader {
    const PanelImage* image;
    std::size_t at = 0;
};

cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<Reader*>(closure);
    if (reader->image->size - reader->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->image->png + reader->at, length);
    reader->at += length;
    return CAIRO_STATUS_SUCCESS;
}

const PanelImage* findImage(std::string_view name) {
    for (const PanelImage& image : panelImages()) {
        if (name == image.name) return &image;
    }
    return nullptr;
}

// The decoded image, or an error surface when the name is missing or the data is bad.
cairo_surface_t* decode(std::string_view name) {
    const PanelImage* image = findImage(name);
    if (image == nullptr) return cairo_image_surface_create(CAIRO_FORMAT_INVALID, 0, 0);
    Reader reader{image};
    return cairo_image_surface_create_from_png_stream(readPng, &reader);
}

// Alpha of one pixel of an ARGB32 surface.
unsigned alphaAt(cairo_surface_t* surface, int x, int y) {
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    std::uint32_t pixel;
    std::memcpy(&pixel, row + 4 * x, sizeof pixel);
    return pixel >> 24;
}

TEST(PanelImages, EveryImageDecodesAtItsLayoutSize) {
    ASSERT_EQ(panelImages().size(), std::size(kExpected));
    for (const ExpectedSize& expected : kExpected) {
        SCOPED_TRACE(expected.name);
        cairo_surface_t* surface = decode(expected.name);
        EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_width(surface), expected.width);
        EXPECT_EQ(cairo_image_surface_get_height(surface), expected.height);
        cairo_surface_destroy(surface);
    }
}

// Knob views are a fraction of a pixel taller than their pictures, so a view may show the
// first row of the next picture, or lose its own last row: both must be empty.
TEST(PanelImages, KnobPicturesLeaveTheirFirstAndLastRowsEmpty) {
    const std::pair<std::string_view, int> knobs[] = {
        {"VelmKnob1.png", 43}, {"VelmKnob2.png", 39}, {"VelmKnob3.png", 43}, {"VelmKnob4.png", 43}};
    for (const auto& [name, pictureHeight] : knobs) {
        SCOPED_TRACE(name);
        cairo_surface_t* surface = decode(name);
        ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
        unsigned inked = 0;
        for (int top = 0; top < cairo_image_surface_get_height(surface); top += pictureHeight) {
            for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
                inked += alphaAt(surface, x, top) + alphaAt(surface, x, top + pictureHeight - 1);
            }
        }
        EXPECT_EQ(inked, 0u);
        cairo_surface_destroy(surface);
    }
}

// The scale is printed beside each slot, under the outer columns of the handle picture:
// those columns must stay transparent or the handle would hide the numbers.
TEST(PanelImages, SliderHandlesLeaveTheScaleColumnsClear) {
    for (const char* name : {"VelmSliderHandle1.png", "VelmSliderHandle2.png", "VelmSliderHandle3.png",
                             "VelmSliderHandle4.png", "VelmSliderHandle5.png"}) {
        SCOPED_TRACE(name);
        cairo_surface_t* surface = decode(name);
        ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
        const int width = cairo_image_surface_get_width(surface);
        unsigned inked = 0;
        for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
            for (int x = 0; x < 7; ++x) inked += alphaAt(surface, x, y) + alphaAt(surface, width - 1 - x, y);
        }
        EXPECT_EQ(inked, 0u);
        cairo_surface_destroy(surface);
    }
}

} // namespace
