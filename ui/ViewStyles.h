// Style bits of controls, text alignment and knob modes.
#pragma once

#include <cstdint>

enum ViewStyle : std::int32_t {
    kHorizontal = 1 << 0,
    kVertical = 1 << 1,
    kLeft = 1 << 3,
    kRight = 1 << 4,
    kTop = 1 << 5,
    kBottom = 1 << 6,
    kPopupStyle = 1 << 9,
    kNoTextStyle = 1 << 11,
    kNoFrame = 1 << 14,
};

enum CHoriTxtAlign { kLeftText = 0, kCenterText, kRightText };

enum KnobMode : std::int32_t { kCircularMode = 0, kRelativCircularMode = 1, kLinearMode = 2 };
