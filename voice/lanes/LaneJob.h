// What the engine hands a lane kernel for one segment, and the kernels of each instruction
// set. Each kernel renders the lanes of `lanes` (voice order) in groups as wide as its
// vectors, adds their outputs into both channels in lane order, and leaves the lanes'
// state in `lanes`.
#pragma once

#include <cstdint>

#include "voice/Voice.h"
#include "voice/lanes/VoiceLanes.h"
#include "voice/lanes/WideBandMaps.h"
#include "voice/tables/WaveTables.h"

struct LaneJob {
    VoiceLanes* lanes = nullptr;
    const Voice::SegmentValues* segment = nullptr;  // alike for every lane but the per-lane fields
    const WaveTables* tables = nullptr;  // the process-wide tables
    const WideBandMaps* bandMaps = nullptr;  // their maps, widened
    const float* cutoffCurve = nullptr;
    double vcfScale = 1.0;  // the VCF's 44100 / sample rate
    float* left = nullptr;
    float* right = nullptr;
    int32_t frames = 0;
};

// GCC vector types of W doubles and their companions, for the kernels. A kernel whose
// instruction set has gather instructions adds its own table reads (gatherFloats, gatherInts).
template <int W>
struct LaneTypes {
    static constexpr int kWidth = W;
    typedef double Real __attribute__((vector_size(8 * W)));
    typedef float Single __attribute__((vector_size(4 * W)));
    typedef uint64_t Bits __attribute__((vector_size(8 * W)));
    typedef int64_t Wide __attribute__((vector_size(8 * W)));
    typedef int32_t Index __attribute__((vector_size(4 * W)));
};

void renderLanesSse2(const LaneJob& job) noexcept;    // two lanes per vector
void renderLanesAvx2(const LaneJob& job) noexcept;    // four
void renderLanesAvx512(const LaneJob& job) noexcept;  // eight
