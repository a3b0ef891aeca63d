// The VCA and the voice output stage: envelope (or gate, or velocity) gain with the
// aftertouch or mod-wheel term, the gain smoother that also decides when a voice has died
// away, and the output DC tracker and 0.2 scaling. Called per frame by Voice::render (audio
// thread).
#pragma once

#include <algorithm>

#include "voice/DcTracker.h"

// Persistent state. The gain smoother keeps its value across notes: a retriggered voice
// fades up from its last gain, a released gate-mode voice fades down the same way.
struct Vca {
    DcTracker ampSmoother;      // also what voice stealing compares
    DcTracker outputDcTracker;  // its coefficient does not depend on the sample rate
};

struct VcaSegment {
    bool aftertouchEnabled = false;
    double aftertouchTerm = 0.0;  // 0.5 × aftertouch × vcaafterdepth
    double tremoloDepth = 0.0;    // vcaafterdepth × modWheel, times the LFO per frame
};

inline VcaSegment prepareVca(bool aftertouchEnabled, float vcaafterdepth, double aftertouch,
                             double modWheel) noexcept {
    VcaSegment seg;
    seg.aftertouchEnabled = aftertouchEnabled;
    seg.aftertouchTerm = 0.5 * aftertouch * vcaafterdepth;
    seg.tremoloDepth = vcaafterdepth * modWheel;
    return seg;
}

// The smoothed gain for this frame from the envelope term (limited to 0..1) and the
// controller term, which is added whatever the envelope does.
inline double smoothGain(Vca& v, const VcaSegment& seg, double envVca, double lfo) noexcept {
    double a = std::clamp(envVca, 0.0, 1.0);
    if (seg.aftertouchEnabled) {
        a = a + seg.aftertouchTerm;
    } else {
        const double m = seg.tremoloDepth * lfo;
        a = (a + 0.5 * m) * (1.0 + m);  // mod-wheel tremolo
    }
    return track(v.ampSmoother, a, 0.01);
}

// Below this smoothed gain a released voice counts as silent: 0.99^917 < 0.0001, so a
// gate-mode voice dies about 917 samples after release.
inline constexpr double kSilentGain = 0.0001;

inline float applyGain(double smoothedGain, float y) noexcept {
    const double gain = std::clamp(smoothedGain, 0.0, 2.0);
    return static_cast<float>(gain * y);
}

// Removes the DC that the chain leaves and scales the voice into the mix.
inline float outputSample(Vca& v, float y) noexcept {
    const double dc = track(v.outputDcTracker, y, 0.0005);
    const float stripped = static_cast<float>(y - dc);
    return static_cast<float>(stripped * 0.2);
}
