// Float to integer, truncated toward zero, defined for every input: NaN gives 0 and values
// beyond the int32 range give its nearest end. Stored values can be anything a damaged file
// or a careless host brought; a plain conversion of those is undefined behaviour.
#pragma once

#include <cstdint>
#include <limits>

inline int32_t truncateSaturating(float value) noexcept {
    if (!(value == value)) return 0;
    if (value >= 2147483520.0f) return std::numeric_limits<int32_t>::max();  // largest float below 2^31
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
