// Interpolated reads of the wave tables. Called by the DCO on the audio thread, up to six
// times per sample per voice: inline, no division, no branches beyond the clamps.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "voice/tables/WaveTableSet.h"

namespace wavetable_detail {

// Phases may run past 1 (φ + 0.5, φ + 1 + ...) or sit just below 0; only the fraction counts.
// For the positive phases the oscillators give (below 3), floor is the truncation, so the
// subtraction is the same one; zero, negative, huge and NaN phases take floor itself.
inline float phaseFraction(float phase) noexcept {
    if (phase > 0.0f && phase < 8388608.0f) return phase - static_cast<float>(static_cast<int32_t>(phase));
    return phase - std::floor(phase);
}

// Linear interpolation in an n-sample single-cycle table at fraction `frac` of the cycle.
inline float readInterpolated(const float* table, int32_t n, float frac) noexcept {
    const float size = static_cast<float>(n);
    float x = size * frac;
    // Rounding can make x equal n (a fraction just below 1); that is phase 0 again. The
    // same test sends a NaN phase to sample 0 instead of an undefined conversion.
    x = x < size ? x : 0.0f;
    const auto i = static_cast<int32_t>(x);
    const float t = x - static_cast<float>(i);
    const int32_t next = i + 1 < n ? i + 1 : 0;
    const double a = static_cast<double>(table[i]);
    const double b = static_cast<double>(table[next]);
    return static_cast<float>(a * (1.0 - static_cast<double>(t)) + static_cast<double>(t) * b);
}

}  // namespace wavetable_detail

// Period sets: the table for a period of `period` samples (limited to 0..count − 1 before
// the map is read), read at `phase`.
inline float lookupByPeriod(const WaveTableSet& set, int32_t period, float phase) noexcept {
    const float frac = wavetable_detail::phaseFraction(phase);
    const int32_t p = std::clamp(period, int32_t{0}, set.count - 1);
    const int32_t band = set.bandMap[p];
    return wavetable_detail::readInterpolated(set.samples + set.offsets[band], set.sizes[band], frac);
}

// Note sets: table `band` (limited to the set's tables), 2048 samples, read at `phase`.
inline float lookupByNote(const WaveTableSet& set, int32_t band, float phase) noexcept {
    const float frac = wavetable_detail::phaseFraction(phase);
    const int32_t b = std::clamp(band, int32_t{0}, set.tableCount - 1);
    return wavetable_detail::readInterpolated(set.samples + set.offsets[b], kNoteTableSize, frac);
}

// The note table for a frequency truncated to whole Hz: the index is limited to
// 0..count − 1 before the map is read, the result to 0..127.
inline int32_t bandByFrequency(const WaveTableSet& set, int32_t frequencyIndex) noexcept {
    const int32_t f = std::clamp(frequencyIndex, int32_t{0}, set.count - 1);
    return std::min(static_cast<int32_t>(set.bandMap[f]), int32_t{127});
}
