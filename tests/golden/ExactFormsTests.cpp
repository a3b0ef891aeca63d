// The faster forms the voice uses in place of library calls give the same numbers as the
// calls they replace, over the whole range each is used in: the renders stay bit for bit
// what they were.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "voice/Vcf.h"

namespace {

// Every float from `low` to `high`, in order.
template <typename Check>
uint64_t forEachFloat(float low, float high, Check check) {
    uint64_t failures = 0;
    for (uint32_t bits = std::bit_cast<uint32_t>(low); bits <= std::bit_cast<uint32_t>(high); ++bits) {
        if (!check(std::bit_cast<float>(bits))) ++failures;
    }
    return failures;
}

TEST(ExactForms, CutoffFourthPowerEqualsPowForEveryClampedCutoff) {
    // The cutoff is clamped to 0.001..1 before its fourth power is taken.
    const uint64_t failures = forEachFloat(0.001f, 1.0f, [](float gc) {
        return cutoffFourthPower(gc) == static_cast<float>(std::pow(static_cast<double>(gc), 4.0));
    });
    EXPECT_EQ(failures, 0u);
    EXPECT_TRUE(std::isnan(cutoffFourthPower(std::nanf(""))));
}

}  // namespace
