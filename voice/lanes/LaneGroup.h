// A group of lanes while it renders: its state one vector per field, what a frame's control
// part hands its audio part, and the copies in and out of the engine's lane storage. Part of
// the lane kernel (LaneKernel.h): included after an instruction-set pragma.
#pragma once

#include "voice/lanes/LaneMath.h"

namespace lanekernel {

// One group's state while it renders: one vector per field.
template <class L>
struct alignas(64) GroupState {
    Real<L> frequency, targetFrequency, currentNote, targetNote, velocity, gate, gliding, active;
    Real<L> envStage, envLevel, denormalOffset, lfoPhase, lfoDelayRamp, pwmLfoPhase;
    Real<L> phaseIncrement, phaseIncrement2, phase1, phase2, phaseHalf, phaseQuarter;
    Real<L> pwmValue, pwmOffset, sawDcValue, sawDcOffset;
    typename L::Bits noiseState;
    Real<L> boostLow, boostBand, boostHigh, boostOffset, hpfValue, hpfOffset, preDcValue, preDcOffset;
    Real<L> vcfLow, vcfBand, vcfHigh, vcfOffset, vcfG, cutoffValue, cutoffOffset;
    Real<L> ampValue, ampOffset, outDcValue, outDcOffset;
    Real<L> cAttack, cRise, cFall, cSustain, cRelease, vcfKeyFollow;
};

// What a frame's control part hands its audio part (Voice::FrameControl).
template <class L>
struct alignas(64) FrameControl {
    Real<L> oscillator, lfo, envVcf, gain;
};

// Each field of the group at lane `base` in and out of the engine's storage.
template <class L, class Visit>
void forEachField(GroupState<L>& g, VoiceLanes& s, Visit visit) noexcept {
    visit(g.frequency, s.frequency); visit(g.targetFrequency, s.targetFrequency);
    visit(g.currentNote, s.currentNote); visit(g.targetNote, s.targetNote);
    visit(g.velocity, s.velocity); visit(g.gate, s.gate); visit(g.gliding, s.gliding);
    visit(g.active, s.active); visit(g.envStage, s.envStage); visit(g.envLevel, s.envLevel);
    visit(g.denormalOffset, s.denormalOffset); visit(g.lfoPhase, s.lfoPhase);
    visit(g.lfoDelayRamp, s.lfoDelayRamp); visit(g.pwmLfoPhase, s.pwmLfoPhase);
    visit(g.phaseIncrement, s.phaseIncrement); visit(g.phaseIncrement2, s.phaseIncrement2);
    visit(g.phase1, s.phase1); visit(g.phase2, s.phase2); visit(g.phaseHalf, s.phaseHalf);
    visit(g.phaseQuarter, s.phaseQuarter); visit(g.pwmValue, s.pwmValue);
    visit(g.pwmOffset, s.pwmOffset); visit(g.sawDcValue, s.sawDcValue);
    visit(g.sawDcOffset, s.sawDcOffset); visit(g.boostLow, s.boostLow);
    visit(g.boostBand, s.boostBand); visit(g.boostHigh, s.boostHigh);
    visit(g.boostOffset, s.boostOffset); visit(g.hpfValue, s.hpfValue);
    visit(g.hpfOffset, s.hpfOffset); visit(g.preDcValue, s.preDcValue);
    visit(g.preDcOffset, s.preDcOffset); visit(g.vcfLow, s.vcfLow); visit(g.vcfBand, s.vcfBand);
    visit(g.vcfHigh, s.vcfHigh); visit(g.vcfOffset, s.vcfOffset); visit(g.vcfG, s.vcfG);
    visit(g.cutoffValue, s.cutoffValue); visit(g.cutoffOffset, s.cutoffOffset);
    visit(g.ampValue, s.ampValue); visit(g.ampOffset, s.ampOffset);
    visit(g.outDcValue, s.outDcValue); visit(g.outDcOffset, s.outDcOffset);
    visit(g.cAttack, s.cAttack); visit(g.cRise, s.cRise); visit(g.cFall, s.cFall);
    visit(g.cSustain, s.cSustain); visit(g.cRelease, s.cRelease);
    visit(g.vcfKeyFollow, s.vcfKeyFollow);
}

template <class L>
void loadGroup(GroupState<L>& g, VoiceLanes& s, int32_t base) noexcept {
    forEachField<L>(g, s, [base](Real<L>& v, PerLane<double>& f) {
        __builtin_memcpy(&v, f.at + base, sizeof v);
    });
    for (int l = 0; l < L::kWidth; ++l) g.noiseState[l] = s.noiseState.at[base + l];
}

template <class L>
void storeGroup(GroupState<L>& g, VoiceLanes& s, int32_t base) noexcept {
    forEachField<L>(g, s, [base](Real<L>& v, PerLane<double>& f) {
        __builtin_memcpy(f.at + base, &v, sizeof v);
    });
    for (int l = 0; l < L::kWidth; ++l) s.noiseState.at[base + l] = static_cast<uint32_t>(g.noiseState[l]);
}

}  // namespace lanekernel
