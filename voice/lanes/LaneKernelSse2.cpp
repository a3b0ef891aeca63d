// The lane kernel with 2 lanes per vector: SSE2, which every x86-64 has (and the 32-bit
// build turns on), so unlike the wider kernels it needs no target pragma. Kept in its own
// file like them.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "voice/lanes/LaneJob.h"

#include "voice/lanes/LaneKernel.h"

namespace {
struct Sse2Lanes : LaneTypes<2> {};
}  // namespace

void renderLanesSse2(const LaneJob& job) noexcept {
    lanekernel::renderJob<Sse2Lanes>(job);
}
