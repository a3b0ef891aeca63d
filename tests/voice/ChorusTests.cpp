// Chorus: impulse response, sweep range across sample rates, segmentation invariance.
#include "voice/Chorus.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/SignalChecks.h"

namespace {

struct Echo {
    double total = 0.0;    // sum of the delayed output
    double centroid = 0.0; // its mean position, in samples after the impulse
    int nonZero = 0;       // number of output samples it spreads over
};

// Sends one impulse into the left input at frame `at` of a block of `frames` and returns the
// delayed part that reaches the left output between `from` and `to` frames after it.
Echo echoOfImpulse(const std::vector<float>& left, int at, int from, int to) {
    Echo e;
    double weighted = 0.0;
    for (int i = at + from; i <= at + to && i < static_cast<int>(left.size()); ++i) {
        const double v = left[static_cast<size_t>(i)];
        if (v != 0.0) ++e.nonZero;
        e.total += v;
        weighted += v * (i - at);
    }
    if (e.total != 0.0) e.centroid = weighted / e.total;
    return e;
}

}  // namespace

TEST(ChorusImpulse, DirectAtOnceDelayedOnSameSideOtherSideSilent) {
    auto chorus = std::make_unique<Chorus>();
    chorus->rate = chorusRateHz(0.0f);  // 0.05 Hz: the delay barely moves during the test
    std::vector<float> left(512, 0.0f);
    std::vector<float> right(512, 0.0f);
    left[0] = 1.0f;
    chorus->process(left.data(), right.data(), 512);

    EXPECT_FLOAT_EQ(left[0], 0.75f);  // 1.5 × mix × input
    for (int i = 1; i < 47; ++i) EXPECT_EQ(left[static_cast<size_t>(i)], 0.0f) << "frame " << i;
    const Echo echo = echoOfImpulse(left, 0, 47, 207);
    // 1.5 × (1 − mix) × inputGain = 0.5625, split between two neighbouring samples (off by
    // the tiny Doppler shift of the slow sweep between the two frames that read it).
    EXPECT_NEAR(echo.total, 0.5625, 5e-4);
    EXPECT_EQ(echo.nonZero, 2);
    for (int i = 208; i < 512; ++i) EXPECT_EQ(left[static_cast<size_t>(i)], 0.0f) << "frame " << i;
    for (int i = 0; i < 512; ++i) EXPECT_EQ(right[static_cast<size_t>(i)], 0.0f) << "frame " << i;
}

TEST(ChorusImpulse, RightInputReachesOnlyTheRightOutput) {
    auto chorus = std::make_unique<Chorus>();
    chorus->rate = chorusRateHz(0.0f);
    std::vector<float> left(512, 0.0f);
    std::vector<float> right(512, 0.0f);
    right[0] = 1.0f;
    chorus->process(left.data(), right.data(), 512);
    EXPECT_FLOAT_EQ(right[0], 0.75f);
    EXPECT_NEAR(echoOfImpulse(right, 0, 47, 207).total, 0.5625, 5e-4);
    for (const float v : left) EXPECT_EQ(v, 0.0f);
}

// Impulses every 512 frames over a whole sweep: the echoes must cover 1.07 ms .. 4.69 ms at
// every sample rate, the left line swept by the sine and the right one by the cosine.
class ChorusSweep : public testing::TestWithParam<double> {};

TEST_P(ChorusSweep, DelayCoversTheSameTimesAtEveryRate) {
    const double sampleRate = GetParam();
    auto chorus = std::make_unique<Chorus>();
    chorus->sampleRate = sampleRate;
    chorus->rate = 1.0;  // one sweep per second
    const int frames = static_cast<int>(sampleRate * 1.0);
    const int spacing = static_cast<int>(sampleRate * 0.006);
    std::vector<float> left(static_cast<size_t>(frames), 0.0f);
    std::vector<float> right(static_cast<size_t>(frames), 0.0f);
    for (int at = 0; at + spacing < frames; at += spacing) {
        left[static_cast<size_t>(at)] = 1.0f;
        right[static_cast<size_t>(at)] = 1.0f;
    }
    chorus->process(left.data(), right.data(), frames);
    ASSERT_TRUE(finiteBoundedNormal(left, 1.0));

    const int minFrames = static_cast<int>(0.0010 * sampleRate);
    const int maxFrames = static_cast<int>(0.0050 * sampleRate);
    double shortestMs = 1e9;
    double longestMs = 0.0;
    for (int at = 0; at + spacing < frames; at += spacing) {
        const Echo l = echoOfImpulse(left, at, minFrames, maxFrames);
        const Echo r = echoOfImpulse(right, at, minFrames, maxFrames);
        // The moving delay stretches or squeezes each echo by a few per cent.
        ASSERT_NEAR(l.total, 0.5625, 0.02) << "impulse at " << at;
        ASSERT_NEAR(r.total, 0.5625, 0.02) << "impulse at " << at;
        const double lMs = l.centroid * 1000.0 / sampleRate;
        const double rMs = r.centroid * 1000.0 / sampleRate;
        shortestMs = std::min({shortestMs, lMs, rMs});
        longestMs = std::max({longestMs, lMs, rMs});
    }
    // Sweep 128 ± 80 samples at 44.1 kHz, read one sample late: 47..207 samples.
    EXPECT_NEAR(shortestMs, 47.0 / 44.1, 0.05);
    EXPECT_NEAR(longestMs, 207.0 / 44.1, 0.05);
}

TEST_P(ChorusSweep, LeftFollowsTheSineRightTheCosine) {
    const double sampleRate = GetParam();
    auto chorus = std::make_unique<Chorus>();
    chorus->sampleRate = sampleRate;
    chorus->rate = chorusRateHz(0.0f);  // the sweep stands nearly still at phase 0
    const auto frames = static_cast<size_t>(sampleRate * 0.006);
    std::vector<float> left(frames, 0.0f);
    std::vector<float> right(frames, 0.0f);
    left[0] = right[0] = 1.0f;
    chorus->process(left.data(), right.data(), static_cast<int32_t>(frames));
    const int last = static_cast<int>(frames) - 1;
    const double leftMs = echoOfImpulse(left, 0, 1, last).centroid * 1000.0 / sampleRate;
    const double rightMs = echoOfImpulse(right, 0, 1, last).centroid * 1000.0 / sampleRate;
    // At phase 0 the sine is at its centre (128 samples at 44.1 kHz) and the cosine at its top
    // (208); the read sits one sample behind the write.
    EXPECT_NEAR(leftMs, (128.0 * sampleRate / 44100.0 - 1.0) * 1000.0 / sampleRate, 0.01);
    EXPECT_NEAR(rightMs, (208.0 * sampleRate / 44100.0 - 1.0) * 1000.0 / sampleRate, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Rates, ChorusSweep, testing::Values(44100.0, 48000.0, 96000.0, 192000.0),
                         [](const testing::TestParamInfo<double>& paramInfo) {
                             return "At" + std::to_string(static_cast<int>(paramInfo.param)) + "Hz";
                         });

TEST(ChorusSegments, OneCallEqualsTwoCalls) {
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
    for (size_t i = 0; i < 512; ++i) {
        ASSERT_EQ(l1[i], l2[i]) << "left frame " << i;
        ASSERT_EQ(r1[i], r2[i]) << "right frame " << i;
    }
}

TEST(ChorusSegments, ZeroFramesChangeNothing) {
    auto chorus = std::make_unique<Chorus>();
    float l = 0.5f, r = 0.25f;
    chorus->process(&l, &r, 0);
    EXPECT_EQ(l, 0.5f);
    EXPECT_EQ(r, 0.25f);
    EXPECT_EQ(chorus->phase, 0.0);
    EXPECT_EQ(chorus->writeLeft, 0);
}

TEST(ChorusRate, RunsFromAFiftiethOfAHertzToTenHertz) {
    EXPECT_NEAR(chorusRateHz(0.0f), 0.0504, 1e-4);  // one sweep in about 19.9 s
    EXPECT_NEAR(chorusRateHz(1.0f), 10.44, 0.01);
    EXPECT_LT(chorusRateHz(0.5f), chorusRateHz(0.6f));
}

TEST(ChorusRobustness, OddSampleRatesStayInsideTheLines) {
    // Rates no host uses, where the raw delay would point at or past the line ends.
    for (const double rate : {500.0, 1e7, 1e9}) {
        auto chorus = std::make_unique<Chorus>();
        chorus->sampleRate = rate;
        std::vector<float> l(4096, 0.25f), r(4096, -0.25f);
        chorus->process(l.data(), r.data(), 4096);
        EXPECT_TRUE(finiteBoundedNormal(l, 1.0)) << rate;
        EXPECT_TRUE(finiteBoundedNormal(r, 1.0)) << rate;
    }
}
