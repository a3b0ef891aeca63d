// Hyperbolic tangent, for the saturation of the VCF's states. Written once for a plain
// double and for the lanes of a vector of doubles, like exp2Of: the same bits on every
// build and processor.
//
// Accuracy, measured against the long double tanh over the states the filter produces
// (-20..20) and near 0: within 4e-16 of the result (tests/voice/Exp2TanhTests.cpp).
#pragma once

#include <cstdint>

#include "voice/Exp2.h"

namespace tanh_detail {

// Near 0: the continued fraction x / (1 + x²/(3 + x²/(5 + … + x²/15))) as one quotient,
// within 1e-17 up to |x| = 0.625.
template <class Real>
[[gnu::always_inline]] inline Real nearZero(Real x) noexcept {
    const Real y = x * x;
    const Real numerator = ((36.0 * y + 6930.0) * y + 270270.0) * y + 2027025.0;
    const Real denominator = (((y + 630.0) * y + 51975.0) * y + 945945.0) * y + 2027025.0;
    return x * numerator / denominator;
}

// Elsewhere 1 − 2 / (e^(2|x|) + 1), where the subtraction loses at most a bit. From |x| = 20
// on the quotient is below half an ulp of 1, so the exponent is held there. NaN fails every
// comparison and stays NaN.
template <class Real, class Bits>
[[gnu::always_inline]] inline Real awayFromZero(Real x, Real magnitude) noexcept {
    const Real limited = magnitude > 20.0 ? Real{} + 20.0 : magnitude;
    const Real growth = exp2Of<Real, Bits>(limited * 0x1.71547652b82fep+1);  // 2 / ln 2
    const Real away = 1.0 - 2.0 / (growth + 1.0);
    return x < 0.0 ? -away : away;
}

}  // namespace tanh_detail

template <class Real, class Bits = uint64_t>
[[gnu::always_inline]] inline Real tanhOf(Real x) noexcept {
    const Real magnitude = x < 0.0 ? -x : x;
    if constexpr (sizeof(Real) == sizeof(double)) {
        // One number: only the form it needs.
        return magnitude < 0.625 ? tanh_detail::nearZero(x) : tanh_detail::awayFromZero<Real, Bits>(x, magnitude);
    } else {
        // Lanes: both forms, each lane taking its own.
        const Real near = tanh_detail::nearZero(x);
        const Real away = tanh_detail::awayFromZero<Real, Bits>(x, magnitude);
        return magnitude < 0.625 ? near : away;
    }
}
