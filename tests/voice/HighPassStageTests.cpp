// High-pass stage and pre-filter stage: what each vcfhpf setting does to the spectrum, how the
// coefficients follow the sample rate, and the vcalevel drive.
#include "voice/HighPassStage.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

// Steady-state gain in dB of the high-pass stage for a sine of `hz`.
double highPassGainDb(int32_t mode, double hz, double sampleRate) {
    HighPassStage stage;
    const HighPassSegment seg = prepareHighPass(mode, 0.0f, sampleRate);
    const int frames = static_cast<int>(sampleRate * 2.0);
    double in = 0.0;
    double out = 0.0;
    for (int i = 0; i < frames; ++i) {
        const auto x = static_cast<float>(
            0.1 * std::sin(2.0 * std::numbers::pi * hz * i / sampleRate));
        const float y = highPassFrame(stage, seg, x);
        if (i >= frames / 2) {
            in += static_cast<double>(x) * x;
            out += static_cast<double>(y) * y;
        }
    }
    return 10.0 * std::log10(out / in);
}

}  // namespace

TEST(HighPassStage, FlatAndUnknownSettingsPassTheMixUnchanged) {
    for (const int32_t mode : {hpf::flat, 4, -1}) {
        HighPassStage stage;
        const HighPassSegment seg = prepareHighPass(mode, 0.0f, 44100.0);
        for (int i = 0; i < 1000; ++i) {
            const auto x = static_cast<float>(0.3 * std::sin(0.01 * i) + 0.2);
            ASSERT_EQ(highPassFrame(stage, seg, x), x) << "mode " << mode << " frame " << i;
        }
    }
}

TEST(HighPassStage, BassBoostLiftsOnlyTheLowestOctaves) {
    EXPECT_GT(highPassGainDb(hpf::bassBoost, 10.0, 44100.0), 12.0);  // near 1 + 4 at DC
    EXPECT_GT(highPassGainDb(hpf::bassBoost, 30.0, 44100.0), 8.0);
    EXPECT_NEAR(highPassGainDb(hpf::bassBoost, 100.0, 44100.0), 2.9, 0.5);
    EXPECT_NEAR(highPassGainDb(hpf::bassBoost, 1000.0, 44100.0), 0.0, 0.2);
    EXPECT_NEAR(highPassGainDb(hpf::bassBoost, 5000.0, 44100.0), 0.0, 0.2);
}

TEST(HighPassStage, OnePoleSettingsCutLowsAndPassHighs) {
    const double cut2 = highPassGainDb(hpf::onePoleLow, 100.0, 44100.0);
    const double cut3 = highPassGainDb(hpf::onePoleHigh, 100.0, 44100.0);
    EXPECT_LT(cut2, -15.0);
    EXPECT_LT(cut3, cut2 - 5.0);  // setting 3 has twice the corner frequency
    EXPECT_GT(highPassGainDb(hpf::onePoleLow, 8000.0, 44100.0), -1.0);
    EXPECT_GT(highPassGainDb(hpf::onePoleHigh, 8000.0, 44100.0), -3.0);
}

TEST(HighPassStage, OnePoleCornerStaysPutAcrossSampleRates) {
    // At 88.2 kHz the coefficient halves, which keeps the corner (about 0.75 and 1.5 kHz)
    // nearly in place; an unscaled coefficient would halve the corner and cost about 6 dB
    // more at 300 Hz. Linear scaling of a one-pole coefficient is exact only for small
    // coefficients, hence the allowance of 1.6 dB.
    for (const int32_t mode : {hpf::onePoleLow, hpf::onePoleHigh}) {
        const double at44 = highPassGainDb(mode, 300.0, 44100.0);
        EXPECT_NEAR(highPassGainDb(mode, 300.0, 88200.0), at44, 1.6) << "mode " << mode;
        EXPECT_NEAR(highPassGainDb(mode, 300.0, 192000.0), at44, 1.6) << "mode " << mode;
    }
}

TEST(HighPassStage, SwitchingBetweenTheOnePolesKeepsTheirSharedState) {
    HighPassStage stage;
    const HighPassSegment low = prepareHighPass(hpf::onePoleLow, 0.0f, 44100.0);
    const HighPassSegment high = prepareHighPass(hpf::onePoleHigh, 0.0f, 44100.0);
    for (int i = 0; i < 400; ++i) highPassFrame(stage, low, 0.5f);
    // The DC has been removed; a fresh state would pass the step through again.
    EXPECT_LT(std::fabs(highPassFrame(stage, high, 0.5f)), 1e-4);
}

TEST(PreFilterStage, RemovesDcAndDrivesByVcaLevel) {
    for (const float vcalevel : {0.0f, 0.5f, 1.0f}) {
        HighPassStage stage;
        const HighPassSegment seg = prepareHighPass(hpf::flat, vcalevel, 44100.0);
        double in = 0.0;
        double out = 0.0;
        double outSum = 0.0;
        const int frames = 44100 * 4;
        for (int i = 0; i < frames; ++i) {
            const auto x = static_cast<float>(0.25 + 0.1 * std::sin(2.0 * std::numbers::pi *
                                                                    1000.0 * i / 44100.0));
            const float y = preFilterFrame(stage, seg, x);
            if (i >= frames * 3 / 4) {
                const double ac = x - 0.25;
                in += ac * ac;
                out += static_cast<double>(y) * y;
                outSum += y;
            }
        }
        const double gain = std::sqrt(out / in);
        EXPECT_NEAR(gain, 1.0 + vcalevel, 0.01 * (1.0 + vcalevel)) << vcalevel;
        EXPECT_LT(std::fabs(outSum / (frames / 4)), 1e-3) << "DC left at drive " << vcalevel;
    }
}
