// Every image the editor loads is embedded, decodes with cairo and has the pixel size its
// layout is drawn for (a wrong size shifts every picture of a strip).
#include "editor/resources/PanelImages.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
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

TEST(PanelImages, EveryImageDecodesAtItsLayoutSize) {
    ASSERT_EQ(panelImages().size(), std::size(kExpected));
    for (const ExpectedSize& expected : kExpected) {
        SCOPED_TRACE(expected.name);
        const PanelImage* found = nullptr;
        for (const PanelImage& image : panelImages()) {
            if (expected.name == image.name) found = &image;
        }
        ASSERT_NE(found, nullptr);
        Reader reader{found};
        cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readPng, &reader);
        EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_width(surface), expected.width);
        EXPECT_EQ(cairo_image_surface_get_height(surface), expected.height);
        cairo_surface_destroy(surface);
    }
}

} // namespace
