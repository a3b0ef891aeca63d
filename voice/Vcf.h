// The voice's resonant low-pass: a double-pass state-variable filter with tanh-saturated
// states, and the cutoff path that feeds it. Called per frame by Voice::render (audio thread).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "voice/DcTracker.h"
#include "voice/Tanh.h"

// State of a double-pass state-variable filter. Used for the VCF and for the bass boost of
// the high-pass stage; both run in mode 0 (low-pass).
struct SvfState {
    double low = 0.0;
    double band = 0.0;
    double high = 0.0;  // high-pass output of the last pass
    float g = 0.5f;     // cutoff coefficient
    float r = 0.5f;     // resonance 0..1
    int32_t mode = 0;   // output: 0 low, 1 band, 2 high, anything else the input
    double offset = 1e-8;  // alternating bias against subnormal states
    double sampleRate = 44100.0;
    double scale = 1.0;  // 44100 / sampleRate
};

namespace svf {

inline double selectOutput(const SvfState& s, double input) noexcept {
    switch (s.mode) {
        case 0: return s.low;
        case 1: return s.band;
        case 2: return s.high;
        default: return input;
    }
}

}  // namespace svf

// Coefficients of the bass boost that hold while g and r do (a whole segment): the pass
// coefficient f and the damping q, which divides by f.
struct BassBoostCoefficients {
    double f = 0.7;
    double q = (1.007 - 0.5) / 0.7;
};

inline BassBoostCoefficients bassBoostCoefficients(float g, float r) noexcept {
    BassBoostCoefficients c;
    c.f = std::clamp(1.4 * static_cast<double>(g), 0.001, 1.2);
    c.q = (1.007 - static_cast<double>(r)) / c.f;
    return c;
}

// Plain double-pass filter of the bass boost: the first pass carries the bias, the second
// reuses the same input without it. `c` must be the coefficients of the filter's g and r.
inline float svfBassBoost(SvfState& s, float x, const BassBoostCoefficients& c) noexcept {
    const double f = c.f;
    const double q = c.q;
    const float xi = static_cast<float>(static_cast<double>(x) + s.offset);

    s.high = xi - q * s.band - s.low;
    s.band = s.band + f * s.high + s.offset;
    s.low = s.low + f * s.band + s.offset;

    s.high = xi - q * s.band - s.low;
    s.band = s.band + f * s.high;
    s.low = s.low + f * s.band;

    const float y = static_cast<float>(svf::selectOutput(s, xi));
    s.offset = -s.offset;
    return y;
}

inline float svfBassBoost(SvfState& s, float x) noexcept {
    return svfBassBoost(s, x, bassBoostCoefficients(s.g, s.r));
}

// The terms of the VCF that depend only on the resonance r (a whole segment).
struct VcfResonance {
    double r = 0.5;
    double oneMinusR = 0.5;
    double inputGain = 0.75;  // (1 − r) × 1.5: with r, an input gain of 1.5 at zero resonance, 1 at full
    double q = 0.507;         // 1.007 − r, not divided by f: the resonance ignores the cutoff
};

inline VcfResonance vcfResonance(float resonance) noexcept {
    VcfResonance k;
    k.r = resonance;
    k.oneMinusR = 1.0 - k.r;
    k.inputGain = k.oneMinusR * 1.5;
    k.q = 1.007 - k.r;
    return k;
}

// The VCF: two passes, the second fed by the first pass's output, the states saturated by
// tanh once per sample, and an output gain of 2.5 at low cutoff falling to 1.75 as g² reaches 0.5.
// `k` must be the resonance terms of the filter's r.
inline float svfVcf(SvfState& s, float x, const VcfResonance& k) noexcept {
    const double g = s.g;
    const double t = std::min(g * g, 0.5);
    const float xi = static_cast<float>(k.inputGain * x + k.r * x);
    const double f = std::clamp(1.4 * g, 0.001, 1.1);
    const double q = k.q;

    s.high = xi - q * s.band - s.low + s.offset;
    s.band = s.band + f * s.high + s.offset;
    s.low = s.low + f * s.band + s.offset;

    float x2 = xi;
    if (s.mode >= 0 && s.mode <= 2) {
        x2 = static_cast<float>(k.oneMinusR * svf::selectOutput(s, xi));
    }

    s.high = x2 - q * s.band - s.low + s.offset;
    s.band = s.band + f * s.high + s.offset;
    s.low = s.low + f * s.band + s.offset;

    const float y = static_cast<float>(svf::selectOutput(s, x2));
    // Only the two states the next frame reads are saturated: its first pass computes high
    // afresh, so high keeps the second pass's value.
    s.low = tanhOf(s.low);
    s.band = tanhOf(s.band);
    s.offset = -s.offset;
    return static_cast<float>(y * (t + 2.5 * (1.0 - t)));
}

inline float svfVcf(SvfState& s, float x) noexcept {
    return svfVcf(s, x, vcfResonance(s.r));
}

// Persistent cutoff and filter state of a voice. Nothing here is reset at a note start.
struct Vcf {
    SvfState vcf;
    DcTracker cutoffSmoother;
};

// What the cutoff path needs, computed once per segment.
struct VcfSegment {
    float res = 0.01f;          // vcfreso^0.3 × 0.99 + 0.01
    VcfResonance resonance = vcfResonance(0.01f);  // the filter's terms of `res`
    double keyFollow = 1.0;     // 2^(vcfkeyfollow × (currentNote − 60) × 0.022)
    double selfModDepth = 0.0;  // 2.5 × filterFm: the filter input modulates its own cutoff
    double envDepth = 0.0;      // 0.8 × vcfenv
    double lfoDepthSquared = 0.0;  // vcflfo²
    bool aftertouchEnabled = false;
    double aftertouchTerm = 0.0;   // 0.25 × aftertouch × vcfafterdepth
    double modWheel = 0.0;
    double afterDepth = 0.0;       // vcfafterdepth
};

VcfSegment prepareVcf(const float* params, double currentNote, double aftertouch,
                      double modWheel) noexcept;

// The cutoff value before smoothing, in the order the terms are summed: the smoothed vcffreq
// curve lowered by 0.14, the self-modulation by the input, the envelope, the LFO and the
// controller term, then key follow.
inline double cutoffTarget(const VcfSegment& seg, float curveValue, float input, double envVcf,
                           double lfo) noexcept {
    double a = static_cast<double>(curveValue) - 0.14;
    a = a + seg.selfModDepth * input;
    a = a + seg.envDepth * envVcf;
    a = a + 0.25 * lfo * seg.lfoDepthSquared;
    if (seg.aftertouchEnabled) {
        a = a + seg.aftertouchTerm;
    } else {
        a = a + 0.25 * lfo * seg.modWheel * seg.afterDepth;
    }
    return a * seg.keyFollow;
}

// pow(gc, 4) rounded to single precision, by two squarings in double: gc² is exact (a 24-bit
// mantissa squared), so only the second product rounds, and rounded to single precision the
// result equals pow's for every float gc in 0.001..1 (each of them checked), for a fraction
// of the cost.
inline float cutoffFourthPower(float gc) noexcept {
    const double squared = static_cast<double>(gc) * static_cast<double>(gc);
    return static_cast<float>(squared * squared);
}

// Smooths the cutoff, sets the filter's coefficient from its fourth power (the power law
// stands in for an exponential cutoff curve) and filters one sample.
inline float filterFrame(Vcf& v, const VcfSegment& seg, double target, float input) noexcept {
    const double smoothed = track(v.cutoffSmoother, target, 0.5);
    const float gc = std::clamp(static_cast<float>(smoothed), 0.001f, 1.0f);
    const float gc4 = cutoffFourthPower(gc);
    v.vcf.g = static_cast<float>(gc4 * v.vcf.scale);
    v.vcf.r = seg.res;
    return svfVcf(v.vcf, input, seg.resonance);
}
