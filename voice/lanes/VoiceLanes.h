// The hot state of the voices that render in one segment, one array per field with a slot
// per lane, so that a vector of lanes is one aligned load. The engine owns it; before a
// segment it copies the voices that render into consecutive lanes (voice order), the lane
// kernel runs, and the results go back into the voices. Spare lanes of the last group hold a
// copy of lane 0 and are neither summed nor written back.
#pragma once

#include <cstdint>

#include "voice/Voice.h"

inline constexpr int32_t kVoiceLanes = 16;  // as many as the engine has voices

// One field for every lane, aligned for a whole 512-bit vector per load.
template <class T>
struct alignas(64) PerLane {
    T at[kVoiceLanes] = {};
};

struct VoiceLanes {
    // Note and envelope.
    PerLane<double> frequency;
    PerLane<double> targetFrequency;
    PerLane<double> currentNote;
    PerLane<double> targetNote;
    PerLane<double> velocity;
    PerLane<double> gate;
    PerLane<double> gliding;      // 1 or 0
    PerLane<double> active;       // 1 or 0
    PerLane<double> envStage;     // the stage number
    PerLane<double> envLevel;     // a float's value
    PerLane<double> denormalOffset;
    // LFOs.
    PerLane<double> lfoPhase;
    PerLane<double> lfoDelayRamp;
    PerLane<double> pwmLfoPhase;
    // DCO.
    PerLane<double> phaseIncrement;
    PerLane<double> phaseIncrement2;
    PerLane<double> phase1;
    PerLane<double> phase2;
    PerLane<double> phaseHalf;
    PerLane<double> phaseQuarter;
    PerLane<double> pwmValue;   // floats' values
    PerLane<double> pwmOffset;
    PerLane<double> sawDcValue;
    PerLane<double> sawDcOffset;
    PerLane<uint32_t> noiseState;
    // High-pass stage.
    PerLane<double> boostLow;
    PerLane<double> boostBand;
    PerLane<double> boostHigh;
    PerLane<double> boostOffset;
    PerLane<double> hpfValue;
    PerLane<double> hpfOffset;
    PerLane<double> preDcValue;
    PerLane<double> preDcOffset;
    // VCF.
    PerLane<double> vcfLow;
    PerLane<double> vcfBand;
    PerLane<double> vcfHigh;
    PerLane<double> vcfOffset;
    PerLane<double> vcfG;  // a float's value
    PerLane<double> cutoffValue;
    PerLane<double> cutoffOffset;
    // VCA and output.
    PerLane<double> ampValue;
    PerLane<double> ampOffset;
    PerLane<double> outDcValue;
    PerLane<double> outDcOffset;
    // Per-lane segment values: those that follow the voice's note.
    PerLane<double> cAttack;
    PerLane<double> cRise;
    PerLane<double> cFall;
    PerLane<double> cSustain;
    PerLane<double> cRelease;
    PerLane<double> vcfKeyFollow;

    int32_t count = 0;  // lanes in use

    // Lane `lane` takes voice `v` and its segment values; `lfoPhase` is the phase it starts
    // the segment with.
    void take(int32_t lane, const Voice& v, const Voice::SegmentValues& seg, double startLfoPhase) noexcept;
    // Copies lane 0 into the lanes from `count` up to `end`, so that whole groups compute
    // on ordinary numbers.
    void fillSpareLanes(int32_t end) noexcept;
    // Writes lane `lane`'s state back into voice `v` after a segment of `frames` frames.
    void giveBack(int32_t lane, Voice& v, const Voice::SegmentValues& seg, int32_t frames) const noexcept;
};
