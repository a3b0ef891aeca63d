// Per-segment coefficients of the high-pass and pre-filter stages, scaled with the sample
// rate. Called by Voice::render once per segment (audio thread).
#include "voice/HighPassStage.h"

#include <algorithm>
#include <cmath>

HighPassSegment prepareHighPass(int32_t mode, float vcalevel, double sampleRate,
                                double bassBoostScale) noexcept {
    HighPassSegment seg;
    seg.mode = mode;

    // The rate factor sits inside the fourth power (and the filter's damping divides by f), so
    // the boost's corner moves with the rate: about 13 dB at 10 Hz at 44.1 kHz, 11.5 dB at
    // 48 kHz, none left at 96 kHz.
    const float gb = std::clamp(static_cast<float>(0.4 * 44100.0 / sampleRate), 0.001f, 1.0f);
    seg.bassBoostG4 = static_cast<float>(std::pow(static_cast<double>(gb), 4.0));
    seg.bassBoostG = static_cast<float>(static_cast<double>(seg.bassBoostG4) * bassBoostScale);
    seg.bassBoost = bassBoostCoefficients(seg.bassBoostG, kBassBoostResonance);

    const double onePoleAt44k = mode == hpf::onePoleHigh ? 0.2 : 0.1;
    seg.onePoleCoefficient = onePoleAt44k * 44100.0 / sampleRate;
    seg.preFilterCoefficient = 0.0005 * 44100.0 / sampleRate;
    seg.drive = static_cast<double>(vcalevel) + 1.0;
    return seg;
}
