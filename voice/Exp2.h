// 2 to a real power, for the pitch. Written once for a plain double and for the lanes of a
// vector of doubles (GCC vector extensions): the same operations in the same order either
// way, so every build and every processor gives the same bits. The library's pow differs
// between processors (it picks other code where the processor has fused multiply-add).
//
// Accuracy, measured against the long double exp2 over -16..16 (the pitch exponent stays
// within about -10..8) and -1000..1000: within 1.1 ulp, the last steps of the series each
// rounding once (tests/voice/Exp2TanhTests.cpp).
#pragma once

#include <bit>
#include <cstdint>

// `Bits` is the unsigned 64-bit integer type of the same shape as `Real`.
template <class Real, class Bits = uint64_t>
[[gnu::always_inline]] inline Real exp2Of(Real e) noexcept {
    // Outside -1022..1023 the result would be subnormal or infinite: held at the ends. NaN
    // fails both tests and stays NaN.
    const Real lowest = Real{} - 1022.0;
    const Real highest = Real{} + 1023.0;
    e = e < -1022.0 ? lowest : e;
    e = e > 1023.0 ? highest : e;

    // Adding 1.5 × 2^52 rounds e to the nearest whole number n, which then sits in the low
    // bits of the sum; f = e − n lies in −0.5..0.5 and is exact.
    const Real shifted = e + 0x1.8p52;
    const Real n = shifted - 0x1.8p52;
    const Real f = e - n;

    // 2^f = e^(f ln 2) by its Taylor series to the 13th power: the first term left out is
    // below 2e-18 of the result.
    Real p = Real{} + 0x1.816193166d0f9p-40;
    p = p * f + 0x1.c3bd650fc2986p-36;
    p = p * f + 0x1.e8cac7351bb25p-32;
    p = p * f + 0x1.e4cf5158b8ecap-28;
    p = p * f + 0x1.b5253d395e7c4p-24;
    p = p * f + 0x1.62c0223a5c824p-20;
    p = p * f + 0x1.ffcbfc588b0c7p-17;
    p = p * f + 0x1.430912f86c787p-13;
    p = p * f + 0x1.5d87fe78a6731p-10;
    p = p * f + 0x1.3b2ab6fba4e77p-7;
    p = p * f + 0x1.c6b08d704a0c0p-5;
    p = p * f + 0x1.ebfbdff82c58fp-3;
    p = p * f + 0x1.62e42fefa39efp-1;
    p = p * f + 1.0;

    // 2^n built in the exponent field: the sum's low twelve bits are n modulo 4096.
    const Bits biased = std::bit_cast<Bits>(shifted) + 1023u;
    const Real scale = std::bit_cast<Real>(static_cast<Bits>(biased << 52));
    return p * scale;
}
