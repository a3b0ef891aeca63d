// The stages between the DCO mix and the VCF: the four-way high-pass switch (bass boost,
// flat, two one-pole high-passes) and the pre-filter DC tracker with the vcalevel drive.
// Called per frame by Voice::render (audio thread).
#pragma once

#include <cstdint>

#include "voice/DcTracker.h"
#include "voice/Vcf.h"

// Positions of the vcfhpf switch.
namespace hpf {
inline constexpr int32_t bassBoost = 0;
inline constexpr int32_t flat = 1;
inline constexpr int32_t onePoleLow = 2;   // one-pole high-pass, coefficient 0.1 at 44.1 kHz
inline constexpr int32_t onePoleHigh = 3;  // the same, coefficient 0.2
}  // namespace hpf

// Persistent state. Settings 2 and 3 share one state, so switching between them is smooth.
struct HighPassStage {
    SvfState bassBoostFilter;  // its sampleRate and scale keep their initial values
    DcTracker hpfState;
    DcTracker preFilterDcTracker;
};

// Values of one segment.
struct HighPassSegment {
    int32_t mode = hpf::flat;
    float bassBoostG4 = 0.0f;           // (0.4 × 44100 / sampleRate)⁴, single precision
    float bassBoostG = 0.0f;            // the bass-boost filter's g: bassBoostG4 × its scale
    BassBoostCoefficients bassBoost;    // from bassBoostG and kBassBoostResonance
    double onePoleCoefficient = 0.0;    // 0.1 or 0.2 × 44100 / sampleRate
    double preFilterCoefficient = 0.0;  // 0.0005 × 44100 / sampleRate: a few Hz
    double drive = 1.0;                 // vcalevel + 1: a gain of 1..2 into the VCF
};

// Damping of the bass boost: heavily damped, so it adds a broad low shelf.
inline constexpr float kBassBoostResonance = 0.109f;

// `bassBoostScale` is the bass-boost filter's own scale, which keeps its initial 1.
HighPassSegment prepareHighPass(int32_t mode, float vcalevel, double sampleRate,
                                double bassBoostScale = 1.0) noexcept;

// The vcfhpf stage. Bass boost adds four times a heavily damped low-pass of the signal.
inline float highPassFrame(HighPassStage& h, const HighPassSegment& seg, float x) noexcept {
    switch (seg.mode) {
        case hpf::bassBoost: {
            SvfState& bb = h.bassBoostFilter;
            bb.g = seg.bassBoostG;
            bb.r = kBassBoostResonance;
            bb.mode = 0;
            const float low = svfBassBoost(bb, x, seg.bassBoost);
            return static_cast<float>(x + 4.0 * static_cast<double>(low));
        }
        case hpf::onePoleLow:
        case hpf::onePoleHigh: {
            const double lowPart = track(h.hpfState, x, seg.onePoleCoefficient);
            return static_cast<float>(x - lowPart);
        }
        default:
            return x;
    }
}

// Strips DC before the VCF and drives its input by vcalevel.
inline float preFilterFrame(HighPassStage& h, const HighPassSegment& seg, float x) noexcept {
    const double dc = track(h.preFilterDcTracker, x, seg.preFilterCoefficient);
    const float stripped = static_cast<float>(x - dc);
    return static_cast<float>(stripped * seg.drive);
}
