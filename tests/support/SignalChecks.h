// Checks that run over rendered audio and DSP state in tests: every sample finite, within a
// bound and not subnormal. Failures name the first offending sample.
#pragma once

#include <cmath>
#include <span>

#include <gtest/gtest.h>

// True for a number that has decayed below the normal range (and is not zero).
inline bool isSubnormal(double value) noexcept {
    return std::fpclassify(value) == FP_SUBNORMAL;
}
inline bool isSubnormal(float value) noexcept {
    return std::fpclassify(value) == FP_SUBNORMAL;
}

// Every sample finite, |sample| <= bound and not subnormal.
testing::AssertionResult finiteBoundedNormal(std::span<const float> samples, double bound);
