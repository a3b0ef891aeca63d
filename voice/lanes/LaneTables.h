// Wave table reads for lanes: gathers, the interpolated read of WaveTableLookup.h and the
// band choices, lane by lane exactly as the scalar reads. Part of the lane kernel
// (LaneKernel.h): included after an instruction-set pragma.
#pragma once

#include "voice/lanes/LaneMath.h"

namespace lanekernel {

// base[index[l]] for every lane l: by the lane type's gather instruction where it has one.
template <class L>
[[gnu::always_inline]] inline Real<L> gatherFloats(const float* base, typename L::Index index) noexcept {
    if constexpr (requires { L::gatherFloats(base, index); }) {
        return L::gatherFloats(base, index);
    } else {
        Real<L> r{};
        for (int l = 0; l < L::kWidth; ++l) r[l] = base[index[l]];
        return r;
    }
}

template <class L>
[[gnu::always_inline]] inline typename L::Index gatherInts(const int32_t* base, typename L::Index index) noexcept {
    if constexpr (requires { L::gatherInts(base, index); }) {
        return L::gatherInts(base, index);
    } else {
        typename L::Index r{};
        for (int l = 0; l < L::kWidth; ++l) r[l] = base[index[l]];
        return r;
    }
}

// samples[index[l]] and samples[index[l] + 1] for every lane l: one 64-bit gather where the
// lane type has it, otherwise two reads.
template <class L>
[[gnu::always_inline]] inline void gatherPairs(const float* samples, typename L::Index index, Real<L>& first,
                                               Real<L>& second) noexcept {
    if constexpr (requires { L::gatherPairs(samples, index, first, second); }) {
        L::gatherPairs(samples, index, first, second);
    } else {
        first = gatherFloats<L>(samples, index);
        second = gatherFloats<L>(samples, index + 1);
    }
}

// The interpolated read of wavetable_detail::readInterpolated, lane by lane from `offset`
// into `samples`, with `size` samples per table, at the fraction of `phase` rounded to single
// precision. The position and the weight are single-precision arithmetic as there; only the
// blend is double. Both samples come from one pair read that stays inside the lane's table:
// at the last sample the pair one earlier, and where the read wraps to the table's start
// (rarely) that sample is read on its own.
template <class L>
[[gnu::always_inline]] inline Real<L> readInterpolated(const float* samples, typename L::Index offset,
                                                       typename L::Index sizeIndex, Real<L> phase) noexcept {
    using S = typename L::Single;
    const S single = narrow<L>(phase);
    const S frac = single - floorOfSingle<L>(single);
    const S size = __builtin_convertvector(sizeIndex, S);
    S x = size * frac;
    x = x < size ? x : S{};
    const typename L::Index i = __builtin_convertvector(x, typename L::Index);
    const Real<L> t = widen<L>(x - __builtin_convertvector(i, S));
    const typename L::Index atLast = i == sizeIndex - 1;
    Real<L> low;
    Real<L> high;
    gatherPairs<L>(samples, offset + (i + atLast), low, high);  // atLast is -1 where true
    const typename L::Wide wraps = __builtin_convertvector(atLast, typename L::Wide);
    const Real<L> a = wraps ? high : low;
    Real<L> b = high;
    if (anyLane<L>(wraps)) b = wraps ? gatherFloats<L>(samples, offset) : b;
    return roundToFloat<L>(a * (1.0 - t) + t * b);
}

// Where lookupByPeriod reads in a set: the table's start and size.
template <class L>
struct PeriodTable {
    typename L::Index offset{}, size{};
};

// The table of lookupByPeriod with the period truncated as the DCO does; `bandMap` is the
// set's map, widened.
template <class L>
inline PeriodTable<L> periodTable(const WaveTableSet& set, const int32_t* bandMap, Real<L> period) noexcept {
    const typename L::Index band = gatherInts<L>(bandMap, truncatedIndexOf<L>(period, WideBandMaps::kEntries - 1));
    return {gatherInts<L>(set.offsets, band), gatherInts<L>(set.sizes, band)};
}

// lookupByPeriod, in the table periodTable chose.
template <class L>
inline Real<L> periodLookup(const WaveTableSet& set, const PeriodTable<L>& table, Real<L> phase) noexcept {
    return readInterpolated<L>(set.samples, table.offset, table.size, phase);
}

// Where note table `band` starts in `set`: a note set's tables lie one after the other, table
// n at sample kNoteTableSize·n (WaveTableSet.h), which is set.offsets[n] without a gather.
template <class L>
inline typename L::Index noteOffset(const WaveTableSet& set, typename L::Index band) noexcept {
    const typename L::Index last = typename L::Index{} + (set.tableCount - 1);
    band = band < 0 ? typename L::Index{} : band;
    band = band > last ? last : band;
    return band * kNoteTableSize;
}

// lookupByNote, from the table's start (noteOffset).
template <class L>
inline Real<L> noteLookup(const WaveTableSet& set, typename L::Index offset, Real<L> phase) noexcept {
    const typename L::Index size = typename L::Index{} + kNoteTableSize;
    return readInterpolated<L>(set.samples, offset, size, phase);
}

template <class L>
inline typename L::Index bandOfFrequency(const WideBandMaps& maps, Real<L> frequencyHz) noexcept {
    return gatherInts<L>(maps.frequency.data(), truncatedIndexOf<L>(frequencyHz, WideBandMaps::kEntries - 1));
}

}  // namespace lanekernel
