// Checks that run over rendered audio and DSP state in tests: finite, bounded, not subnormal.
#pragma once

#include <cmath>
#include <span>

#include <gtest/gtest.h>

inline bool isSubnormal(double value) noexcept { return std::fpclassify(value) == FP_SUBNORMAL; }

// Every sample finite, within ±bound and not subnormal; a failure names the first offender.
inline testing::AssertionResult finiteBoundedNormal(std::span<const float> samples,
                                                    double bound) {
    for (size_t i = 0; i < samples.size(); ++i) {
        const double s = samples[i];
        if (!std::isfinite(s) || std::fabs(s) > bound ||
            std::fpclassify(samples[i]) == FP_SUBNORMAL) {
            return testing::AssertionFailure() << "sample " << i << " = " << s;
        }
    }
    return testing::AssertionSuccess();
}
