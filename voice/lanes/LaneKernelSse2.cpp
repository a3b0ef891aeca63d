// The lane kernel with 2 lanes per vector: SSE2, which every x86-64 has. Kept in its own
// file like the wider kernels.
// exp2Of and tanhOf, compiled without the pragma below, take and return vectors here; they
// are always inlined into this file's code, so no call passes a vector between two ABIs.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "voice/lanes/LaneJob.h"

#pragma GCC push_options
#pragma GCC target("sse2")

#include "voice/lanes/LaneKernel.h"

namespace {
struct Sse2Lanes : LaneTypes<2> {};
}  // namespace

void renderLanesSse2(const LaneJob& job) noexcept {
    lanekernel::renderJob<Sse2Lanes>(job);
}

#pragma GCC pop_options
