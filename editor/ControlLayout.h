// The panel's 48 controls as one constant table: for each its tag, kind, top-left corner,
// image and frame count. The editor creates the controls in table order, so later rows lie on
// top of earlier ones. Sizes are not in the table: they come from the images.
#pragma once

#include <array>
#include <cstdint>

enum class ControlKind : int32_t {
    animKnob = 0,
    sequenceFader = 1,
    onOffButton = 2,
    pitchWheel = 3,
    movieBitmap = 4,
    kickButton = 5,
    rockerSwitch = 6,
    verticalSlider = 7,
};

struct ControlLayoutRow {
    // Option bits, in the byte above the kind.
    static constexpr int32_t kInvertedImage = 1 << 8;  // value 1 shows the first picture

    int32_t tag;
    int32_t kindAndOptions;
    int32_t x;
    int32_t y;
    const char* imageName;
    // Pictures stacked top to bottom in the image; for a slider, its travel in pixels.
    int32_t count;

    constexpr ControlKind kind() const { return static_cast<ControlKind>(kindAndOptions & 0xff); }
    constexpr bool invertedImage() const { return (kindAndOptions & kInvertedImage) != 0; }
};

inline constexpr std::size_t kControlLayoutRows = 48;

extern const std::array<ControlLayoutRow, kControlLayoutRows> ControlLayout;
