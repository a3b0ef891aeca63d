// Period and frequency band rules of the wave tables.
#include "voice/tables/BandMaps.h"

#include <algorithm>
#include <cmath>

// Example: period 100 gives 128 − 25 = 103, and period 510 gives 128 − 127 = 1. A negative period
// counts as 0, which gives table 128.
uint8_t periodBand(int32_t periodSamples) noexcept {
    if (periodSamples >= 511) return 0;
    const int32_t p = std::max(periodSamples, 0);
    return static_cast<uint8_t>(128 - p / 4);
}

uint8_t frequencyBand(int32_t frequencyHz) noexcept {
    // Example: for 440 Hz, upperHz is 441; 12·log2(441/440) ≈ 0.039, and floor(69.039) gives note
    // 69.
    const double upperHz = static_cast<double>(std::max(frequencyHz, 0)) + 1.0;
    const double note = std::floor(69.0 + 12.0 * std::log2(upperHz / 440.0));
    return static_cast<uint8_t>(std::clamp(note, 0.0, 127.0));
}
