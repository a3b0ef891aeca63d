// VCF: the cutoff coefficients that the panel values give, key follow, sample-rate scaling,
// the closed filter, and the saturation that bounds the states.
#include "voice/Vcf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "voice/ParamIndex.h"

namespace {

struct VcfRig {
    std::array<float, param::kCopySize> params{};
    Vcf vcf;
    double note = 60.0;

    explicit VcfRig(double sampleRate = 44100.0) {
        vcf.vcf.sampleRate = sampleRate;
        vcf.vcf.scale = 44100.0 / sampleRate;
    }

    // One frame with a settled cutoff curve value, no envelope and no LFO.
    float frame(float curve, float input, double envVcf = 0.0, double lfo = 0.0,
                double aftertouch = 0.0, double modWheel = 0.0) {
        const VcfSegment seg = prepareVcf(params.data(), note, aftertouch, modWheel);
        const double target = cutoffTarget(seg, curve, input, envVcf, lfo);
        return filterFrame(vcf, seg, target, input);
    }
};

double sineGainDb(float curve, double hz) {
    VcfRig rig;
    double in = 0.0;
    double out = 0.0;
    for (int i = 0; i < 44100; ++i) {
        const auto x = static_cast<float>(0.1 * std::sin(2.0 * std::numbers::pi * hz * i / 44100.0));
        const float y = rig.frame(curve, x);
        if (i >= 22050) {
            in += static_cast<double>(x) * x;
            out += static_cast<double>(y) * y;
        }
    }
    return 10.0 * std::log10(std::max(out, 1e-30) / in);
}

}  // namespace

TEST(VcfCutoff, FullyOpenAtNote60GivesTheFourthPowerCoefficient) {
    VcfRig rig;
    for (int i = 0; i < 64; ++i) rig.frame(1.0f, 0.0f);
    // gc = 1 − 0.14 = 0.86, g = gc⁴ = 0.547, f = 1.4 × g = 0.766.
    EXPECT_NEAR(rig.vcf.vcf.g, 0.547, 5e-4);
    EXPECT_NEAR(std::pow(static_cast<double>(rig.vcf.vcf.g), 0.25), 0.86, 1e-4);
    EXPECT_NEAR(1.4 * rig.vcf.vcf.g, 0.766, 1e-3);
    EXPECT_FLOAT_EQ(rig.vcf.vcf.r, 0.01f);  // vcfreso 0
}

TEST(VcfCutoff, ClosedAtZeroAndLimitedAtTheTop) {
    VcfRig closed;
    VcfRig over;
    over.params[param::vcfenv] = 1.0f;
    for (int i = 0; i < 64; ++i) {
        closed.frame(0.0f, 0.0f);
        over.frame(1.0f, 0.0f, 1.0);
    }
    EXPECT_NEAR(closed.vcf.vcf.g, 1e-12, 1e-12);  // gc limited to 0.001
    EXPECT_FLOAT_EQ(over.vcf.vcf.g, 1.0f);         // 0.86 + 0.8 limited to 1
}

TEST(VcfCutoff, CoefficientHalvesAtTwiceTheSampleRate) {
    VcfRig at44(44100.0);
    VcfRig at88(88200.0);
    for (int i = 0; i < 64; ++i) {
        at44.frame(0.7f, 0.0f);
        at88.frame(0.7f, 0.0f);
    }
    EXPECT_NEAR(at88.vcf.vcf.g, 0.5 * at44.vcf.vcf.g, 1e-7);
}

TEST(VcfCutoff, FullKeyFollowRaisesTheCutoffValueByTwentyPercentPerOctave) {
    VcfRig at60;
    VcfRig at72;
    at60.params[param::vcfkeyfollow] = at72.params[param::vcfkeyfollow] = 1.0f;
    at72.note = 72.0;
    for (int i = 0; i < 64; ++i) {
        at60.frame(0.6f, 0.0f);
        at72.frame(0.6f, 0.0f);
    }
    const double gc60 = std::pow(static_cast<double>(at60.vcf.vcf.g), 0.25);
    const double gc72 = std::pow(static_cast<double>(at72.vcf.vcf.g), 0.25);
    EXPECT_NEAR(gc72 / gc60, std::pow(2.0, 0.264), 1e-4);  // 1.2
}

TEST(VcfResponse, ClosedFilterSilencesWhatTheOpenOnePasses) {
    const double open = sineGainDb(1.0f, 500.0);
    const double closed = sineGainDb(0.0f, 500.0);
    EXPECT_GT(open, 0.0);  // input gain 1.5, output gain up to 2.5
    EXPECT_LT(closed, open - 60.0);
    EXPECT_LT(sineGainDb(0.3f, 8000.0), sineGainDb(0.3f, 200.0) - 30.0);  // a low-pass
}

TEST(VcfSaturation, StatesStayWithinTanhUnderFullResonanceAndSelfModulation) {
    VcfRig rig;
    rig.params[param::vcfreso] = 1.0f;
    rig.params[param::filterFm] = 1.0f;
    rig.params[param::vcfenv] = 1.0f;
    rig.params[param::vcflfo] = 1.0f;
    rig.params[param::vcfafterdepth] = 1.0f;
    rig.params[param::vcfkeyfollow] = 1.0f;
    rig.note = 127.0;
    for (int i = 0; i < 44100; ++i) {
        // A loud square with a slow LFO sweep over the whole cutoff range.
        const float x = (i / 50) % 2 == 0 ? 8.0f : -8.0f;
        const double lfo = std::sin(2.0 * std::numbers::pi * 3.0 * i / 44100.0);
        const float y = rig.frame(1.0f, x, 1.0, lfo, 0.0, 1.0);
        ASSERT_TRUE(std::isfinite(y)) << "frame " << i;
        ASSERT_LE(std::fabs(rig.vcf.vcf.low), 1.0) << "frame " << i;
        ASSERT_LE(std::fabs(rig.vcf.vcf.band), 1.0) << "frame " << i;
        ASSERT_LE(std::fabs(rig.vcf.vcf.high), 1.0) << "frame " << i;
    }
}

TEST(SvfBassBoost, LowPassWithUnityGainAtDc) {
    SvfState s;
    s.g = 0.0256f;
    s.r = 0.109f;
    float y = 0.0f;
    for (int i = 0; i < 200000; ++i) y = svfBassBoost(s, 0.5f);
    EXPECT_NEAR(y, 0.5, 1e-4);
    s.mode = 7;  // any other mode returns the biased input
    EXPECT_NEAR(svfBassBoost(s, 0.25f), 0.25, 1e-7);
}
