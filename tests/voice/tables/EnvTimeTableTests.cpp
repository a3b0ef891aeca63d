// Envelope times: anchors, straight lines between them, 8-decimal rounding.
#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "voice/tables/EnvTimeTable.h"

namespace {

// Each pair is a table index and its time in seconds; the table must hold these exactly and run in
// straight lines between neighbouring anchors.
constexpr std::pair<int, double> kAnchors[] = {
    {0, 0.0},          {16, 0.01505669},  {32, 0.03945578}, {50, 0.14129252},
    {64, 0.36972789},  {80, 1.11891156},  {90, 2.26181406}, {100, 4.43911565},
    {110, 8.87292517}, {127, 33.32564626},
};

TEST(EnvTimeTable, HoldsTheAnchorTimes) {
    const auto& t = envTimeTable();
    for (auto [index, seconds] : kAnchors) EXPECT_EQ(t[static_cast<size_t>(index)], seconds) << "index " << index;
}

TEST(EnvTimeTable, QuotedInterpolatedRows) {
    const auto& t = envTimeTable();
    EXPECT_EQ(t[1], 0.00094104);
    EXPECT_EQ(t[10], 0.00941043);
    EXPECT_EQ(t[120], 23.25687875);
    // Exactly halfway between two 8-decimal values (0.007528345): rounded away from zero.
    EXPECT_EQ(t[8], 0.00752835);
    // Samples at 44.1 kHz of two anchors, as the envelope sees them.
    EXPECT_EQ(static_cast<int>(t[16] * 44100.0), 664);
    // 33.32564626 × 44100 comes to about 1469661.00007, so the truncation lands on 1469661; a
    // stored value even slightly lower would give 1469660.
    EXPECT_EQ(static_cast<int>(t[127] * 44100.0), 1469661);
}

TEST(EnvTimeTable, FollowsStraightLinesRoundedTo8Decimals) {
    const auto& t = envTimeTable();
    for (size_t k = 0; k + 1 < std::size(kAnchors); ++k) {
        const auto [a, ta] = kAnchors[k];
        const auto [b, tb] = kAnchors[k + 1];
        for (int i = a; i <= b; ++i) {
            const double line = ta + (tb - ta) * (i - a) / (b - a);
            const double v = t[static_cast<size_t>(i)];
            // The slack is half a unit in the eighth decimal, for the rounding, plus a small share
            // of the larger anchor for the double arithmetic of the line itself.
            EXPECT_LE(std::abs(v - line), 0.5e-8 + 1e-15 * tb) << "index " << i;
            // Scaled by 1e8, a value rounded to 8 decimals sits within 1e-4 of a whole number.
            EXPECT_NEAR(v * 1e8, std::round(v * 1e8), 1e-4) << "index " << i << " has more than 8 decimals";
        }
    }
    // Besides following the lines, the times must rise strictly over all 128 indices.
    for (size_t i = 1; i < 128; ++i) EXPECT_GT(t[i], t[i - 1]) << "index " << i;
}

}  // namespace
