// Chorus: impulse response, delay times at four sample rates, segmentation invariance.
#include "voice/Chorus.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/SignalChecks.h"

namespace {

struct Echo {
    double total = 0.0;     // sum of the delayed output
    double centreMs = 0.0;  // its centroid after the impulse
    int samples = 0;        // output samples it spreads over
};

// The part of `out` between `from` and `to` frames after an impulse at frame `at`.
Echo echoAfter(const std::vector<float>& out, size_t at, size_t from, size_t to, double rate) {
    Echo e;
    double weighted = 0.0;
    for (size_t i = at + from; i <= at + to && i < out.size(); ++i) {
        e.samples += out[i] != 0.0f ? 1 : 0;
        e.total += out[i];
        weighted += out[i] * static_cast<double>(i - at);
    }
    e.centreMs = e.total != 0.0 ? weighted / e.total * 1000.0 / rate : 0.0;
    return e;
}

}  // namespace

TEST(ChorusImpulse, DirectAtOnceDelayedLaterOnTheSameSideOnly) {
    for (const bool rightSide : {false, true}) {
        auto chorus = std::make_unique<Chorus>();
        chorus->rate = chorusRateHz(0.0f);  // 0.05 Hz: the delay barely moves
        std::vector<float> left(512, 0.0f), right(512, 0.0f);
        std::vector<float>& in = rightSide ? right : left;
        const std::vector<float>& other = rightSide ? left : right;
        in[0] = 1.0f;
        chorus->process(left.data(), right.data(), 512);
        EXPECT_FLOAT_EQ(in[0], 0.75f);
        const Echo echo = echoAfter(in, 0, 1, 511, 44100.0);
        // 1.5 × (1 − mix) × inputGain between two neighbouring samples 47..207 frames later
        // (the slow sweep's Doppler shift moves the total by a few parts in 10⁴).
        EXPECT_NEAR(echo.total, 0.5625, 5e-4);
        EXPECT_EQ(echo.samples, 2);
        EXPECT_EQ(echoAfter(in, 0, 1, 46, 44100.0).samples, 0);
        for (const float s : other) ASSERT_EQ(s, 0.0f) << "the other side must stay silent";
    }
}

class ChorusSweep : public testing::TestWithParam<double> {};

// With the sweep standing at phase 0, the left line (sine) sits at the centre of the sweep and
// the right one (cosine) at its top: 128 and 208 samples at 44.1 kHz, the same times at every
// rate, read one sample behind the write.
TEST_P(ChorusSweep, DelaysAreTheSameTimesAtEveryRate) {
    const double rate = GetParam();
    auto chorus = std::make_unique<Chorus>();
    chorus->sampleRate = rate;
    chorus->rate = chorusRateHz(0.0f);
    const auto frames = static_cast<size_t>(rate * 0.006);
    std::vector<float> left(frames, 0.0f), right(frames, 0.0f);
    left[0] = right[0] = 1.0f;
    chorus->process(left.data(), right.data(), static_cast<int32_t>(frames));
    const double samplesPerMs = rate / 1000.0;
    EXPECT_NEAR(echoAfter(left, 0, 1, frames - 1, rate).centreMs,
                (128.0 * rate / 44100.0 - 1.0) / samplesPerMs, 0.01);
    EXPECT_NEAR(echoAfter(right, 0, 1, frames - 1, rate).centreMs,
                (208.0 * rate / 44100.0 - 1.0) / samplesPerMs, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Rates, ChorusSweep, testing::Values(44100.0, 48000.0, 96000.0, 192000.0),
                         [](const testing::TestParamInfo<double>& paramInfo) {
                             return "At" + std::to_string(static_cast<int>(paramInfo.param)) + "Hz";
                         });

TEST(ChorusSegments, OneCallEqualsTwoCallsAndOddRatesStayInsideTheLines) {
    auto whole = std::make_unique<Chorus>();
    auto split = std::make_unique<Chorus>();
    whole->rate = split->rate = chorusRateHz(1.0f);
    std::vector<float> l1(512), r1(512);
    for (size_t i = 0; i < 512; ++i) {
        l1[i] = static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
        r1[i] = static_cast<float>(std::cos(0.031 * static_cast<double>(i)));
    }
    std::vector<float> l2 = l1, r2 = r1;
    whole->process(l1.data(), r1.data(), 512);
    split->process(l2.data(), r2.data(), 200);
    split->process(l2.data() + 200, r2.data() + 200, 312);
    EXPECT_EQ(l1, l2);
    EXPECT_EQ(r1, r2);

    // Rates no host uses, where the raw delay would point at or past the ends of the lines.
    for (const double rate : {500.0, 1e7, 1e9}) {
        auto odd = std::make_unique<Chorus>();
        odd->sampleRate = rate;
        std::vector<float> l(4096, 0.25f), r(4096, -0.25f);
        odd->process(l.data(), r.data(), 4096);
        EXPECT_TRUE(finiteBoundedNormal(l, 1.0)) << rate;
    }
}
