// The lane kernel with 8 lanes per vector, compiled for its own instruction set. Only
// this file's functions use it; the dispatch calls them only where the processor has it.
// exp2Of and tanhOf, compiled without the pragma below, take and return vectors here; they
// are always inlined into this file's code, so no call passes a vector between two ABIs.
#pragma GCC diagnostic ignored "-Wpsabi"

#include <immintrin.h>

#include "voice/lanes/LaneJob.h"

#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,avx512vl,avx512bw")

#include "voice/lanes/LaneKernel.h"

namespace {
// Table reads by the gather instructions, floor by the rounding instruction.
struct Avx512Lanes : LaneTypes<8> {
    static Real floorOf(Real x) noexcept { return reinterpret_cast<Real>(_mm512_floor_pd(reinterpret_cast<__m512d>(x))); }
    static Single floorOfSingle(Single x) noexcept { return reinterpret_cast<Single>(_mm256_floor_ps(reinterpret_cast<__m256>(x))); }
    static Real widen(Single x) noexcept { return reinterpret_cast<Real>(_mm512_maskz_cvtps_pd(0xFF, reinterpret_cast<__m256>(x))); }
    static Single narrow(Real x) noexcept { return reinterpret_cast<Single>(_mm512_maskz_cvtpd_ps(0xFF, reinterpret_cast<__m512d>(x))); }
    static int signBits(Wide mask) noexcept { return static_cast<int>(_mm512_movepi64_mask(reinterpret_cast<__m512i>(mask))); }
    static Real gatherFloats(const float* base, Index index) noexcept {
        return widen(static_cast<Single>(_mm256_i32gather_ps(base, reinterpret_cast<__m256i>(index), 4)));
    }
    // samples[index] and samples[index + 1] by one 64-bit gather.
    static void gatherPairs(const float* samples, Index index, Real& first, Real& second) noexcept {
        typedef float __attribute__((vector_size(64))) Pairs;
        const Pairs pairs = reinterpret_cast<Pairs>(_mm512_mask_i32gather_pd(_mm512_setzero_pd(), 0xFF, reinterpret_cast<__m256i>(index), samples, 4));
        first = widen(__builtin_shufflevector(pairs, pairs, 0, 2, 4, 6, 8, 10, 12, 14));
        second = widen(__builtin_shufflevector(pairs, pairs, 1, 3, 5, 7, 9, 11, 13, 15));
    }
    static Index gatherInts(const int32_t* base, Index index) noexcept {
        return reinterpret_cast<Index>(_mm256_i32gather_epi32(reinterpret_cast<const int*>(base), reinterpret_cast<__m256i>(index), 4));
    }
};
}  // namespace

void renderLanesAvx512(const LaneJob& job) noexcept {
    lanekernel::renderJob<Avx512Lanes>(job);
}

#pragma GCC pop_options
