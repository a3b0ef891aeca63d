// The lane kernel with 4 lanes per vector, compiled for its own instruction set. Only
// this file's functions use it; the dispatch calls them only where the processor has it.
// exp2Of and tanhOf, compiled without the pragma below, take and return vectors here; they
// are always inlined into this file's code, so no call passes a vector between two ABIs.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "voice/lanes/LaneJob.h"

#pragma GCC push_options
#pragma GCC target("avx2")

#include "voice/lanes/LaneKernel.h"

namespace {
struct Avx2Lanes : LaneTypes<4> {};
}  // namespace

void renderLanesAvx2(const LaneJob& job) noexcept {
    lanekernel::renderJob<Avx2Lanes>(job);
}

#pragma GCC pop_options
