// Switch parameters reach the voice as whole numbers held in floats. This turns one into a
// position for dispatch once per segment; a value that is not a usable number becomes −1,
// which every switch treats as "no such position".
#pragma once

#include <cmath>
#include <cstdint>

inline int32_t switchPosition(float panelValue) noexcept {
    if (!(std::fabs(panelValue) < 1e6f)) return -1;
    return static_cast<int32_t>(panelValue);
}

// Truncates a non-negative real index toward zero and limits it to 0..maxIndex, also for
// values too large for an integer (and for NaN, which gives 0).
inline int32_t truncatedIndex(double value, int32_t maxIndex) noexcept {
    if (!(value > 0.0)) return 0;
    if (value >= static_cast<double>(maxIndex)) return maxIndex;
    return static_cast<int32_t>(value);
}
