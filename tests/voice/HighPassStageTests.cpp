// High-pass stage: what each setting does to a sine, and how the coefficients follow the
// sample rate.
#include "voice/HighPassStage.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>


namespace {

double highPassGainDb(int32_t mode, double hz, double rate) {
    HighPassStage stage;
    const HighPassSegment seg = prepareHighPass(mode, 0.0f, rate);
    double in = 0.0, out = 0.0;
    for (int i = 0; i < static_cast<int>(2.0 * rate); ++i) {
        const auto x = static_cast<float>(0.1 * std::sin(2.0 * std::numbers::pi * hz * i / rate));
        const float y = highPassFrame(stage, seg, x);
        if (i >= static_cast<int>(rate)) {
            in += static_cast<double>(x) * x;
            out += static_cast<double>(y) * y;
        }
    }
    return 10.0 * std::log10(out / in);
}

}  // namespace

TEST(HighPassStage, SettingsShapeTheLowEnd) {
    EXPECT_GT(highPassGainDb(hpf::bassBoost, 10.0, 44100.0), 12.0);  // about 1 + 4 near DC
    EXPECT_NEAR(highPassGainDb(hpf::bassBoost, 100.0, 44100.0), 2.9, 0.5);
    EXPECT_NEAR(highPassGainDb(hpf::bassBoost, 2000.0, 44100.0), 0.0, 0.2);
    EXPECT_EQ(highPassGainDb(hpf::flat, 100.0, 44100.0), 0.0);
    const double cut2 = highPassGainDb(hpf::onePoleLow, 100.0, 44100.0);
    EXPECT_LT(cut2, -15.0);
    EXPECT_LT(highPassGainDb(hpf::onePoleHigh, 100.0, 44100.0), cut2 - 5.0);
    EXPECT_GT(highPassGainDb(hpf::onePoleLow, 8000.0, 44100.0), -1.0);
}

TEST(HighPassStage, OnePoleCornerStaysPutAcrossSampleRates) {
    // The coefficient halves at 88.2 kHz; unscaled, the corner would halve and cost about
    // 6 dB more at 300 Hz. (Linear scaling is exact only for small coefficients.)
    for (const int32_t mode : {hpf::onePoleLow, hpf::onePoleHigh}) {
        const double at44 = highPassGainDb(mode, 300.0, 44100.0);
        EXPECT_NEAR(highPassGainDb(mode, 300.0, 88200.0), at44, 1.6) << mode;
        EXPECT_NEAR(highPassGainDb(mode, 300.0, 192000.0), at44, 1.6) << mode;
    }
}
