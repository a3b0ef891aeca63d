// Harmonic counts per table and the raised-cosine fade of the top harmonics.
#include "voice/tables/BandLimits.h"

#include <algorithm>
#include <cmath>
#include <numbers>

int32_t periodTableHarmonics(int32_t table) noexcept {
    // Table 0 serves periods from 511 samples up; its 511 samples hold harmonics up to 255.
    // Table b >= 1 serves periods 4·(128 − b) .. 4·(128 − b) + 3, but never 511 or more.
    const int32_t longestPeriod = table <= 0 ? 511 : std::min(4 * (128 - table) + 3, 510);
    // Harmonic h fits below the Nyquist frequency when h / period < ½.
    return std::max((longestPeriod - 1) / 2, 1);
}

int32_t noteTableHarmonics(int32_t note) noexcept {
    constexpr double kNyquistHz = 22050.0;
    constexpr int32_t kMostHarmonics = 1023;  // a 2048-sample table holds harmonics below 1024
    const double noteHz = 440.0 * std::pow(2.0, (note - 69) / 12.0);
    // The largest h with h · noteHz < kNyquistHz.
    const auto fitting = static_cast<int32_t>(std::ceil(kNyquistHz / noteHz)) - 1;
    return std::clamp(fitting, 1, kMostHarmonics);
}

double taperWeight(int32_t harmonic, int32_t harmonicCount) noexcept {
    const int32_t fadeCount = std::min((harmonicCount + 7) / 8, harmonicCount - 1);
    const int32_t fadeStart = harmonicCount - fadeCount;  // last harmonic at full gain
    if (harmonic <= fadeStart) return 1.0;
    if (harmonic > harmonicCount) return 0.0;
    const double x = static_cast<double>(harmonic - fadeStart) / static_cast<double>(fadeCount + 1);
    return 0.5 * (1.0 + std::cos(std::numbers::pi * x));
}
