// The lane kernel with 4 lanes per vector, compiled for its own instruction set. Only
// this file's functions use it; the dispatch calls them only where the processor has it.
// exp2Of and tanhOf, compiled without the pragma below, take and return vectors here; they
// are always inlined into this file's code, so no call passes a vector between two ABIs.
#pragma GCC diagnostic ignored "-Wpsabi"

#include <immintrin.h>

#include "voice/lanes/LaneJob.h"

#pragma GCC push_options
#pragma GCC target("avx2")

#include "voice/lanes/LaneKernel.h"

namespace {
// Table reads by the gather instructions, floor by the rounding instruction.
struct Avx2Lanes : LaneTypes<4> {
    static Real floorOf(Real x) noexcept { return reinterpret_cast<Real>(_mm256_floor_pd(reinterpret_cast<__m256d>(x))); }
    static Single floorOfSingle(Single x) noexcept { return reinterpret_cast<Single>(_mm_floor_ps(reinterpret_cast<__m128>(x))); }
    static Real widen(Single x) noexcept { return reinterpret_cast<Real>(_mm256_cvtps_pd(reinterpret_cast<__m128>(x))); }
    static Single narrow(Real x) noexcept { return reinterpret_cast<Single>(_mm256_cvtpd_ps(reinterpret_cast<__m256d>(x))); }
    static int signBits(Wide mask) noexcept { return _mm256_movemask_pd(reinterpret_cast<__m256d>(mask)); }
    static Real gatherFloats(const float* base, Index index) noexcept {
        return widen(static_cast<Single>(_mm_i32gather_ps(base, reinterpret_cast<__m128i>(index), 4)));
    }
    // samples[index] and samples[index + 1] by one 64-bit gather.
    static void gatherPairs(const float* samples, Index index, Real& first, Real& second) noexcept {
        typedef float __attribute__((vector_size(32))) Pairs;
        const Pairs pairs = reinterpret_cast<Pairs>(_mm256_mask_i32gather_pd(_mm256_setzero_pd(), reinterpret_cast<const double*>(samples), reinterpret_cast<__m128i>(index), _mm256_castsi256_pd(_mm256_set1_epi64x(-1)), 4));
        first = widen(__builtin_shufflevector(pairs, pairs, 0, 2, 4, 6));
        second = widen(__builtin_shufflevector(pairs, pairs, 1, 3, 5, 7));
    }
    static Index gatherInts(const int32_t* base, Index index) noexcept {
        return reinterpret_cast<Index>(_mm_i32gather_epi32(reinterpret_cast<const int*>(base), reinterpret_cast<__m128i>(index), 4));
    }
};
}  // namespace

void renderLanesAvx2(const LaneJob& job) noexcept {
    lanekernel::renderJob<Avx2Lanes>(job);
}

#pragma GCC pop_options
