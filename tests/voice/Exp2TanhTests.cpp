// The voice's own exp2 and tanh against the long double library functions, over millions of
// arguments spread across the ranges the voice uses them in, and at the edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "voice/Exp2.h"
#include "voice/Tanh.h"

namespace {

// Distance in units in the last place of `exact` rounded to double.
double ulpsBetween(double value, long double exact) {
    const double rounded = static_cast<double>(exact);
    const double ulp = std::nextafter(std::fabs(rounded), INFINITY) - std::fabs(rounded);
    return static_cast<double>(std::fabs(static_cast<long double>(value) - exact) / ulp);
}

// `count` arguments evenly spread over low..high, each nudged by a fraction of the step so
// the samples are not all short binary fractions.
template <typename Check>
void sweep(double low, double high, int64_t count, Check check) {
    const double step = (high - low) / static_cast<double>(count);
    for (int64_t i = 0; i < count; ++i) check(low + step * (static_cast<double>(i) + 0.318309886));
}

TEST(Exp2Of, WithinOnePointOneUlpOverThePitchRangeAndBeyond) {
    double worst = 0.0;
    sweep(-16.0, 16.0, 4'000'000, [&](double e) { worst = std::max(worst, ulpsBetween(exp2Of(e), exp2l(e))); });
    sweep(-1000.0, 1000.0, 1'000'000, [&](double e) { worst = std::max(worst, ulpsBetween(exp2Of(e), exp2l(e))); });
    EXPECT_LE(worst, 1.1);
    // Whole powers are exact; the ends are held; NaN stays NaN.
    for (int n = -1022; n <= 1023; ++n) ASSERT_EQ(exp2Of(static_cast<double>(n)), std::ldexp(1.0, n));
    EXPECT_EQ(exp2Of(-5000.0), std::ldexp(1.0, -1022));
    EXPECT_EQ(exp2Of(std::numeric_limits<double>::infinity()), std::ldexp(1.0, 1023));
    EXPECT_TRUE(std::isnan(exp2Of(std::nan(""))));
}

TEST(TanhOf, WithinFourTenthsOfAQuadrillionthOfTheResult) {
    double worst = 0.0;
    const auto check = [&](double x) {
        const long double exact = tanhl(x);
        worst = std::max(worst, static_cast<double>(std::fabs((tanhOf(x) - exact) / exact)));
    };
    sweep(-20.0, 20.0, 4'000'000, check);
    sweep(-0.001, 0.001, 1'000'000, check);  // around 0, where the filter states rest
    for (double x = 1e-300; x < 1e-3; x *= 1.01) check(x);
    EXPECT_LE(worst, 4e-16);
    // Odd, saturated at ±1 far out, NaN kept, never beyond ±1.
    for (double x : {0.1, 0.625, 3.0, 19.0}) ASSERT_EQ(tanhOf(-x), -tanhOf(x));
    EXPECT_EQ(tanhOf(25.0), 1.0);
    EXPECT_EQ(tanhOf(-1e300), -1.0);
    EXPECT_EQ(tanhOf(std::numeric_limits<double>::infinity()), 1.0);
    EXPECT_TRUE(std::isnan(tanhOf(std::nan(""))));
    sweep(0.0, 40.0, 100'000, [](double x) { ASSERT_LE(tanhOf(x), 1.0); });
}

}  // namespace
