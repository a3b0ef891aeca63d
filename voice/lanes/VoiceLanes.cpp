// Copies between the voices and their lanes. Audio thread.
#include "voice/lanes/VoiceLanes.h"

#include <limits>

// Copies one voice into slot `lane` of every array. Bools become 1.0 or 0.0 and float fields widen
// to double, so every field but noiseState sits in a double lane; giveBack narrows them back. The
// LFO phase comes from `startLfoPhase`, not from the voice's own lfoPhase, while giveBack does
// write v.lfoPhase.
void VoiceLanes::take(int32_t lane, const Voice& v, const Voice::SegmentValues& seg,
                      double startLfoPhase) noexcept {
    // `lane` is not checked: it must lie in 0..kVoiceLanes − 1, because each `at` is a plain array
    // of 16 slots.
    const auto l = static_cast<size_t>(lane);
    frequency.at[l] = v.frequency;
    targetFrequency.at[l] = v.targetFrequency;
    currentNote.at[l] = v.currentNote;
    targetNote.at[l] = v.targetNote;
    velocity.at[l] = v.velocity;
    gate.at[l] = v.gate;
    // Stored as numbers like every other field. giveBack turns active back into a bool by
    // comparing with 0 and does not write gliding back.
    gliding.at[l] = v.gliding ? 1.0 : 0.0;
    active.at[l] = v.active ? 1.0 : 0.0;
    envStage.at[l] = v.envStage;
    envLevel.at[l] = v.envLevel;
    denormalOffset.at[l] = v.denormalOffset;
    lfoPhase.at[l] = startLfoPhase;
    lfoDelayRamp.at[l] = v.lfo.lfoDelayRamp;
    pwmLfoPhase.at[l] = v.lfo.pwmLfoPhase;
    const Dco& d = v.dco;
    phaseIncrement.at[l] = d.phaseIncrement;
    phaseIncrement2.at[l] = d.phaseIncrement2;
    phase1.at[l] = d.phase1;
    phase2.at[l] = d.phase2;
    phaseHalf.at[l] = d.phaseHalf;
    phaseQuarter.at[l] = d.phaseQuarter;
    pwmValue.at[l] = d.pwmSmoother.value;
    pwmOffset.at[l] = d.pwmSmoother.offset;
    sawDcValue.at[l] = d.sawDcTracker.value;
    sawDcOffset.at[l] = d.sawDcTracker.offset;
    noiseState.at[l] = d.noiseState;
    const SvfState& boost = v.highPass.bassBoostFilter;
    boostLow.at[l] = boost.low;
    boostBand.at[l] = boost.band;
    boostHigh.at[l] = boost.high;
    boostOffset.at[l] = boost.offset;
    hpfValue.at[l] = v.highPass.hpfState.value;
    hpfOffset.at[l] = v.highPass.hpfState.offset;
    preDcValue.at[l] = v.highPass.preFilterDcTracker.value;
    preDcOffset.at[l] = v.highPass.preFilterDcTracker.offset;
    const SvfState& f = v.vcf.vcf;
    vcfLow.at[l] = f.low;
    vcfBand.at[l] = f.band;
    vcfHigh.at[l] = f.high;
    vcfOffset.at[l] = f.offset;
    vcfG.at[l] = f.g;
    cutoffValue.at[l] = v.vcf.cutoffSmoother.value;
    cutoffOffset.at[l] = v.vcf.cutoffSmoother.offset;
    ampValue.at[l] = v.ampSmoother.value;
    ampOffset.at[l] = v.ampSmoother.offset;
    outDcValue.at[l] = v.outputDcTracker.value;
    outDcOffset.at[l] = v.outputDcTracker.offset;
    // These come from the segment values, not from the voice, and giveBack does not copy them
    // back: they are inputs for the segment, not state.
    cAttack.at[l] = seg.envelope.cAttack;
    cRise.at[l] = seg.envelope.cRise;
    cFall.at[l] = seg.envelope.cFall;
    cSustain.at[l] = seg.envelope.cSustain;
    cRelease.at[l] = seg.envelope.cRelease;
    vcfKeyFollow.at[l] = seg.vcf.keyFollow;
}

namespace {

// Copies lane 0 into lanes from..end − 1 and does nothing when from >= end. Lane 0 must already
// have been taken, and end must not exceed kVoiceLanes.
template <class T>
void copyLaneZero(PerLane<T>& field, int32_t from, int32_t end) noexcept {
    for (int32_t l = from; l < end; ++l) field.at[l] = field.at[0];
}

}  // namespace

// Example: with count 5 and four lanes per vector, end is 8, and lanes 5, 6 and 7 get lane 0's
// values. Every array of VoiceLanes has to appear in this list; one left out keeps whatever its
// spare lanes held before.
void VoiceLanes::fillSpareLanes(int32_t end) noexcept {
    // The fold expression calls copyLaneZero once per field, all with the same range [count, end).
    const auto spare = [&](auto&... fields) { (copyLaneZero(fields, count, end), ...); };
    spare(frequency, targetFrequency, currentNote, targetNote, velocity, gate, gliding, active,
          envStage, envLevel, denormalOffset, lfoPhase, lfoDelayRamp, pwmLfoPhase,
          phaseIncrement, phaseIncrement2, phase1, phase2, phaseHalf, phaseQuarter, pwmValue,
          pwmOffset, sawDcValue, sawDcOffset, noiseState, boostLow, boostBand, boostHigh,
          boostOffset, hpfValue, hpfOffset, preDcValue, preDcOffset, vcfLow, vcfBand, vcfHigh,
          vcfOffset, vcfG, cutoffValue, cutoffOffset, ampValue, ampOffset, outDcValue,
          outDcOffset, cAttack, cRise, cFall, cSustain, cRelease, vcfKeyFollow);
}

// The reverse of take, but only for the state the kernel advances. targetFrequency, targetNote,
// velocity, gate, gliding and the segment coefficients are not written, so the voice keeps its own
// values for them. envStage is truncated to int32, and envLevel, the pwm smoother and vcfG go back
// to float.
void VoiceLanes::giveBack(int32_t lane, Voice& v, const Voice::SegmentValues& seg,
                          int32_t frames) const noexcept {
    const auto l = static_cast<size_t>(lane);
    v.frequency = frequency.at[l];
    v.currentNote = currentNote.at[l];
    // Any nonzero lane value counts as active.
    v.active = active.at[l] != 0.0;
    v.envStage = static_cast<int32_t>(envStage.at[l]);
    v.envLevel = static_cast<float>(envLevel.at[l]);
    v.denormalOffset = denormalOffset.at[l];
    v.lfoPhase = lfoPhase.at[l];
    v.lfo.lfoDelayRamp = lfoDelayRamp.at[l];
    v.lfo.pwmLfoPhase = pwmLfoPhase.at[l];
    Dco& d = v.dco;
    d.phaseIncrement = phaseIncrement.at[l];
    d.phaseIncrement2 = phaseIncrement2.at[l];
    d.phase1 = phase1.at[l];
    d.phase2 = phase2.at[l];
    d.phaseHalf = phaseHalf.at[l];
    d.phaseQuarter = phaseQuarter.at[l];
    d.pwmSmoother.value = static_cast<float>(pwmValue.at[l]);
    d.pwmSmoother.offset = static_cast<float>(pwmOffset.at[l]);
    d.sawDcTracker.value = sawDcValue.at[l];
    d.sawDcTracker.offset = sawDcOffset.at[l];
    d.noiseState = noiseState.at[l];
    // The remembered pitch results are not kept in lanes: the next scalar frame works them
    // out afresh from phaseIncrement, to the same values.
    d.powerOf = std::numeric_limits<double>::quiet_NaN();
    d.derivedOf = std::numeric_limits<double>::quiet_NaN();
    SvfState& boost = v.highPass.bassBoostFilter;
    boost.low = boostLow.at[l];
    boost.band = boostBand.at[l];
    boost.high = boostHigh.at[l];
    boost.offset = boostOffset.at[l];
    v.highPass.hpfState.value = hpfValue.at[l];
    v.highPass.hpfState.offset = hpfOffset.at[l];
    v.highPass.preFilterDcTracker.value = preDcValue.at[l];
    v.highPass.preFilterDcTracker.offset = preDcOffset.at[l];
    SvfState& f = v.vcf.vcf;
    f.low = vcfLow.at[l];
    f.band = vcfBand.at[l];
    f.high = vcfHigh.at[l];
    f.offset = vcfOffset.at[l];
    f.g = static_cast<float>(vcfG.at[l]);
    v.vcf.cutoffSmoother.value = cutoffValue.at[l];
    v.vcf.cutoffSmoother.offset = cutoffOffset.at[l];
    v.ampSmoother.value = ampValue.at[l];
    v.ampSmoother.offset = ampOffset.at[l];
    v.outputDcTracker.value = outDcValue.at[l];
    v.outputDcTracker.offset = outDcOffset.at[l];
    // What every frame sets alike.
    if (frames > 0) {
        f.r = seg.vcf.res;
        // Only in bass-boost mode are the boost filter's coefficients and mode set; in any other
        // mode they are left untouched.
        if (seg.highPass.mode == hpf::bassBoost) {
            boost.g = seg.highPass.bassBoostG;
            boost.r = kBassBoostResonance;
            boost.mode = 0;
        }
    }
}
