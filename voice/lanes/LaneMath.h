// Arithmetic on lanes that the frame chain needs beyond +, −, × and ÷: rounding through single
// precision, floor, wraps, clamps written as the scalar code's comparisons, the smoother step,
// lane-mask tests and tanh. Each gives every lane the bits the scalar operation gives it.
// Part of the lane kernel (LaneKernel.h): included after an instruction-set pragma.
#pragma once

#include "voice/lanes/LaneJob.h"

namespace lanekernel {

template <class L>
using Real = typename L::Real;

template <class L>
[[gnu::always_inline]] inline Real<L> splat(double value) noexcept {
    Real<L> v{};
    return v + value;
}

// Single-precision lanes to double and back, by the lane type's own conversion instructions
// where it names them: GCC 12 converts some vector widths in halves, through memory.
template <class L>
[[gnu::always_inline]] inline Real<L> widen(typename L::Single x) noexcept {
    if constexpr (requires { L::widen(x); }) {
        return L::widen(x);
    } else {
        return __builtin_convertvector(x, Real<L>);
    }
}

template <class L>
[[gnu::always_inline]] inline typename L::Single narrow(Real<L> x) noexcept {
    if constexpr (requires { L::narrow(x); }) {
        return L::narrow(x);
    } else {
        return __builtin_convertvector(x, typename L::Single);
    }
}

// Through single precision and back: the rounding point of a static_cast<float>.
template <class L>
[[gnu::always_inline]] inline Real<L> roundToFloat(Real<L> x) noexcept {
    return widen<L>(narrow<L>(x));
}

// floor, for every double: the lane type's rounding instruction where it has one; otherwise,
// below 2^52, rounding to a whole number with 2^52 added and taken away (exact in
// round-to-nearest) and stepping down where that went up. Zero keeps its sign and NaN stays
// NaN, as with the library's floor.
template <class L>
[[gnu::always_inline]] inline Real<L> floorOf(Real<L> x) noexcept {
    if constexpr (requires { L::floorOf(x); }) return L::floorOf(x);  // a rounding instruction
    const Real<L> big = x < 0.0 ? splat<L>(-0x1p52) : splat<L>(0x1p52);
    const Real<L> nearest = (x + big) - big;
    const Real<L> down = nearest > x ? nearest - 1.0 : nearest;
    const Real<L> magnitude = x < 0.0 ? -x : x;
    const Real<L> floored = magnitude < 0x1p52 ? down : x;
    return x == 0.0 ? x : floored;
}

template <class L>
[[gnu::always_inline]] inline Real<L> wrap(Real<L> phase) noexcept {
    return phase - floorOf<L>(phase);
}

// std::min(x, 0.5).
template <class L>
[[gnu::always_inline]] inline Real<L> atMostHalf(Real<L> x) noexcept {
    return x > 0.5 ? splat<L>(0.5) : x;
}

// truncatedIndex: a non-negative index truncated toward zero and limited to 0..last.
template <class L>
[[gnu::always_inline]] inline typename L::Index truncatedIndexOf(Real<L> value, int32_t last) noexcept {
    Real<L> limited = value >= static_cast<double>(last) ? splat<L>(last) : value;
    limited = value > 0.0 ? limited : splat<L>(0.0);
    return __builtin_convertvector(limited, typename L::Index);
}

template <class L>
[[gnu::always_inline]] inline Real<L> triangleOf(Real<L> p) noexcept {
    const Real<L> rising = 4.0 * p;
    const Real<L> falling = 1.0 - 4.0 * (p - 0.25);
    const Real<L> back = 4.0 * (p - 0.75) - 1.0;
    const Real<L> upper = p >= 0.75 ? back : splat<L>(0.0);
    return p < 0.25 ? rising : (p < 0.75 ? falling : upper);
}

template <class L>
[[gnu::always_inline]] inline Real<L> track(Real<L>& value, Real<L>& offset, Real<L> input,
                                            double coefficient) noexcept {
    value = value + (input + offset - value) * coefficient;
    offset = -offset;
    return value;
}

// Whether a lane mask (0 or all ones per lane) is set in every lane, or in any: its 64-bit
// words ANDed or ORed together, without taking the lanes apart one by one.
// Where the lane type names an instruction that gathers the lanes' sign bits, that instead.
template <class L>
[[gnu::always_inline]] inline bool everyLane(typename L::Wide mask) noexcept {
    if constexpr (requires { L::signBits(mask); }) return L::signBits(mask) == (1 << L::kWidth) - 1;
    uint64_t words[L::kWidth];
    __builtin_memcpy(words, &mask, sizeof words);
    uint64_t all = ~uint64_t{0};
    for (int l = 0; l < L::kWidth; ++l) all &= words[l];
    return all != 0;
}

template <class L>
[[gnu::always_inline]] inline bool anyLane(typename L::Wide mask) noexcept {
    if constexpr (requires { L::signBits(mask); }) return L::signBits(mask) != 0;
    uint64_t words[L::kWidth];
    __builtin_memcpy(words, &mask, sizeof words);
    uint64_t any = 0;
    for (int l = 0; l < L::kWidth; ++l) any |= words[l];
    return any != 0;
}

// floor of single-precision lanes, by the lane type's rounding instruction where it has one
// (through double otherwise, which is exact).
template <class L>
[[gnu::always_inline]] inline typename L::Single floorOfSingle(typename L::Single x) noexcept {
    if constexpr (requires { L::floorOfSingle(x); }) {
        return L::floorOfSingle(x);
    } else {
        return __builtin_convertvector(floorOf<L>(__builtin_convertvector(x, Real<L>)), typename L::Single);
    }
}

// tanhOf for lanes, computing only the form that the lanes need when they all need the same
// one; each lane's result is the one tanhOf gives it.
template <class L>
[[gnu::always_inline]] inline Real<L> saturate(Real<L> x) noexcept {
    const Real<L> magnitude = x < 0.0 ? -x : x;
    const typename L::Wide near = magnitude < 0.625;
    if (everyLane<L>(near)) return tanh_detail::nearZero(x);
    if (!anyLane<L>(near)) return tanh_detail::awayFromZero<Real<L>, typename L::Bits>(x, magnitude);
    return tanhOf<Real<L>, typename L::Bits>(x);
}

}  // namespace lanekernel
