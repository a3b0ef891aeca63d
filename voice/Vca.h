// The VCA and the voice output stage: envelope (or gate, or velocity) gain with the
// aftertouch or mod-wheel term, the gain smoother that also decides when a voice has died
// away, and the output DC tracker and 0.2 scaling. Called per frame by Voice::render (audio
// thread).
#pragma once

#include <algorithm>

#include "voice/DcTracker.h"

// The VCA's controller terms for one segment. Its state is two trackers on the voice: the
// gain smoother (`ampSmoother`, which voice stealing compares) keeps its value across notes,
// so a retriggered voice fades up from its last gain and a released gate-mode voice fades down
// the same way; and the output DC tracker.
struct Vca {
    bool aftertouchEnabled = false;
    double aftertouchTerm = 0.0;  // 0.5 × aftertouch × vcaafterdepth
    double tremoloDepth = 0.0;    // vcaafterdepth × modWheel, times the LFO per frame

    // The smoothed gain for this frame from the envelope term (limited to 0..1) and the
    // controller term, which is added whatever the envelope does.
    double smoothGain(DcTracker& ampSmoother, double envVca, double lfo) const noexcept {
        double a = std::clamp(envVca, 0.0, 1.0);
        if (aftertouchEnabled) {
            a = a + aftertouchTerm;
        } else {
            const double m = tremoloDepth * lfo;
            a = (a + 0.5 * m) * (1.0 + m);  // mod-wheel tremolo
        }
        return track(ampSmoother, a, 0.01);
    }
};

inline Vca prepareVca(bool aftertouchEnabled, float vcaafterdepth, double aftertouch,
                      double modWheel) noexcept {
    Vca vca;
    vca.aftertouchEnabled = aftertouchEnabled;
    vca.aftertouchTerm = 0.5 * aftertouch * vcaafterdepth;
    vca.tremoloDepth = vcaafterdepth * modWheel;
    return vca;
}

// Below this smoothed gain a released voice counts as silent: 0.99^917 < 0.0001, so a
// gate-mode voice dies about 917 samples after release.
inline constexpr double kSilentGain = 0.0001;

inline float applyGain(double smoothedGain, float y) noexcept {
    const double gain = std::clamp(smoothedGain, 0.0, 2.0);
    return static_cast<float>(gain * y);
}

// Removes the DC that the chain leaves and scales the voice into the mix. The tracker's
// coefficient does not depend on the sample rate.
inline float outputSample(DcTracker& outputDcTracker, float y) noexcept {
    const double dc = track(outputDcTracker, y, 0.0005);
    const float stripped = static_cast<float>(y - dc);
    return static_cast<float>(stripped * 0.2);
}
