// The lane kernel with 8 lanes per vector, compiled for its own instruction set. Only
// this file's functions use it; the dispatch calls them only where the processor has it.
// exp2Of and tanhOf, compiled without the pragma below, take and return vectors here; they
// are always inlined into this file's code, so no call passes a vector between two ABIs.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "voice/lanes/LaneJob.h"

#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,avx512vl,avx512bw")

#include "voice/lanes/LaneKernel.h"

namespace {
struct Avx512Lanes : LaneTypes<8> {};
}  // namespace

void renderLanesAvx512(const LaneJob& job) noexcept {
    lanekernel::renderJob<Avx512Lanes>(job);
}

#pragma GCC pop_options
