// VCA gain smoothing, controller terms and the output stage.
#include "voice/Vca.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

// Keeps calling smoothGain on the same vca, so its smoothing state carries over between calls, and
// returns the 1-based count of the first call whose gain reaches goal when rising or drops below
// it when falling, or -1 after 99999 calls.
int framesUntil(Vca& vca, const VcaSegment& seg, double envVca, double lfo, double goal,
                bool rising) {
    for (int n = 1; n < 100000; ++n) {
        const double g = smoothGain(vca, seg, envVca, lfo);
        if (rising ? g >= goal : g < goal) return n;
    }
    return -1;
}

}  // namespace

TEST(VcaGain, GateRisesToWithinOnePercentInAbout460Samples) {
    Vca vca;
    const VcaSegment seg = prepareVca(false, 0.0f, 0.0, 0.0);
    EXPECT_NEAR(framesUntil(vca, seg, 1.0, 0.0, 0.99, true), 459, 1);
    // Falls from the state the rise left behind, and takes about twice as long to get below
    // kSilentGain as the rise took to reach 0.99.
    EXPECT_NEAR(framesUntil(vca, seg, 0.0, 0.0, kSilentGain, false), 917, 1);
}

TEST(VcaGain, EnvelopeTermIsLimitedToOne) {
    Vca vca;
    const VcaSegment seg = prepareVca(false, 0.0f, 0.0, 0.0);
    double g = 0.0;
    // 5000 calls are enough for the smoothing to settle near its target.
    for (int i = 0; i < 5000; ++i) g = smoothGain(vca, seg, 1.25, 0.0);  // attack peak
    EXPECT_NEAR(g, 1.0, 1e-4);
}

TEST(VcaGain, AftertouchAddsHalfAGainEvenWithoutEnvelope) {
    Vca vca;
    const VcaSegment seg = prepareVca(true, 1.0f, 1.0, 1.0);
    double g = 0.0;
    for (int i = 0; i < 5000; ++i) g = smoothGain(vca, seg, 0.0, 1.0);
    EXPECT_NEAR(g, 0.5, 1e-4);
}

TEST(VcaGain, ModWheelTremoloIsLimitedToTwice) {
    Vca vca;
    const VcaSegment seg = prepareVca(false, 1.0f, 0.0, 1.0);
    double g = 0.0;
    for (int i = 0; i < 5000; ++i) g = smoothGain(vca, seg, 1.0, 1.0);
    EXPECT_NEAR(g, 3.0, 1e-3);  // (1 + 0.5) × (1 + 1)
    EXPECT_FLOAT_EQ(applyGain(g, 0.5f), 1.0f);
    // The trough of the tremolo closes the gain instead of inverting the signal.
    for (int i = 0; i < 5000; ++i) g = smoothGain(vca, seg, 0.0, -1.0);
    EXPECT_EQ(applyGain(g, 0.5f), 0.0f);
}

TEST(VcaOutput, RemovesDcAndScalesByOneFifth) {
    Vca vca;
    double in = 0.0;
    double out = 0.0;
    float last = 0.0f;
    const int frames = 44100 * 2;
    for (int i = 0; i < frames; ++i) {
        const double ac = std::sin(2.0 * std::numbers::pi * 1000.0 * i / 44100.0);
        last = outputSample(vca, static_cast<float>(0.5 + 0.25 * ac));
        // The first second is skipped so the output filter has settled before anything is
        // measured.
        if (i >= frames / 2) {
            in += 0.0625 * ac * ac;
            out += static_cast<double>(last) * last;
        }
    }
    EXPECT_NEAR(std::sqrt(out / in), 0.2, 0.002);
    Vca still;
    for (int i = 0; i < frames; ++i) last = outputSample(still, 0.5f);
    // A constant input of 0.5 must decay to almost nothing within two seconds, which shows the DC
    // is removed.
    EXPECT_LT(std::fabs(last), 1e-5);
}
