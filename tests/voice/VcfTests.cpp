// VCF cutoff coefficients at the panel extremes and their scaling with the sample rate.
#include "voice/Vcf.h"

#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "params/ParamIndex.h"

TEST(VcfCutoff, OpenFilterAtNote60AndItsScalingWithTheSampleRate) {
    std::array<float, param::kCopySize> params{};
    const auto settledG = [&](double rate, float curve) {
        Vcf vcf;
        vcf.vcf.scale = 44100.0 / rate;
        const VcfSegment seg = prepareVcf(params.data(), 60.0, 0.0, 0.0);
        for (int i = 0; i < 64; ++i) {
            filterFrame(vcf, seg, cutoffTarget(seg, curve, 0.0f, 0.0, 0.0), 0.0f);
        }
        return static_cast<double>(vcf.vcf.g);
    };
    const double g = settledG(44100.0, 1.0f);
    EXPECT_NEAR(std::pow(g, 0.25), 0.86, 1e-4);  // gc = 1 − 0.14
    EXPECT_NEAR(g, 0.547, 5e-4);  // so f = 1.4 × g = 0.766
    EXPECT_NEAR(settledG(88200.0, 0.7f), 0.5 * settledG(44100.0, 0.7f), 1e-7);
    EXPECT_NEAR(settledG(44100.0, 0.0f), 1e-12, 1e-12);  // gc limited to 0.001: nearly closed
}
