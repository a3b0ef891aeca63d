// The voice's frame chain on vectors of lanes, one voice per lane. Every lane runs exactly
// the operations of Voice::render in the same order: no fused multiply-add, the same
// single-precision rounding points (a value rounded through float), the branches of the
// scalar code taken as selections per lane. The switches are alike for every lane and are
// decided by ordinary branches. Each step below names the scalar function it mirrors.
//
// Included once by each instruction set's source file, after the pragma that selects the
// instruction set, and instantiated there with a lane type of internal linkage, so each
// instruction set's code stays in its own file.
#pragma once

#include "voice/lanes/LaneGroup.h"
#include "voice/lanes/LaneMath.h"
#include "voice/lanes/LaneTables.h"

namespace lanekernel {

// Frames whose control part runs ahead of their audio part, as in Voice::render.
inline constexpr int32_t kChunkFrames = 32;

// What the oscillator step reads from the tables.
struct TableSources {
    // Both members are references bound in renderJob from *job.tables and *job.bandMaps, so a
    // TableSources is valid only while that job renders.
    const WaveTables& tables;
    const WideBandMaps& maps;
};

// pwmFrame: the PWM smoother, in single precision.
template <class L>
[[gnu::always_inline]] inline Real<L> pwmStep(GroupState<L>& s, float dcopwm) noexcept {
    // The alternating bias is added to the parameter before rounding, so the target itself flips
    // by the bias every frame. Each intermediate goes through float, matching pwmFrame's
    // single-precision state.
    const Real<L> target = roundToFloat<L>(s.pwmOffset + static_cast<double>(dcopwm));
    // 0.005f widened keeps the float value of the constant. A product of two floats is exact in
    // double, so rounding it once gives the single-precision product. For example, a gap of 1
    // gives a first step of about 0.005.
    const Real<L> step = roundToFloat<L>(roundToFloat<L>(target - s.pwmValue) * static_cast<double>(0.005f));
    s.pwmValue = roundToFloat<L>(s.pwmValue + step);
    s.pwmOffset = -s.pwmOffset;
    return s.pwmValue;
}

// lfoFrame.
template <class L>
[[gnu::always_inline]] inline Real<L> lfoStep(GroupState<L>& s, const LfoSegment& seg) noexcept {
    // The output reads the phase and the delay ramp before either advances, so a lane whose ramp
    // was reset to 0 outputs exactly 0 on that frame.
    const Real<L> out = triangleOf<L>(s.lfoPhase) * s.lfoDelayRamp;
    s.lfoPhase = wrap<L>(s.lfoPhase + seg.lfoIncrement);
    s.lfoDelayRamp = s.lfoDelayRamp + seg.delayStep;
    // A per-lane selection holds the ramp at exactly 1 once it passes 1. A delayStep of 0.001
    // would reach full depth after 1000 frames.
    s.lfoDelayRamp = s.lfoDelayRamp > 1.0 ? splat<L>(1.0) : s.lfoDelayRamp;
    return out;
}

// Envelope::dcoTerm, vcfTerm and vcaTerm.
template <class L>
[[gnu::always_inline]] inline Real<L> dcoTerm(const GroupState<L>& s, const Envelope& env) noexcept {
    // The mode is a segment value shared by every lane, so the switch is an ordinary branch. Only
    // modes 2 and 3 read each lane's velocity, and modes outside 0..3 contribute 0.
    const Real<L> d = s.envLevel * env.dcoDepthSquared;
    switch (env.dcoMode) {
        case 0: return d;
        case 1: return -d;
        case 2: return d * s.velocity;
        case 3: return -d * s.velocity;
        default: return splat<L>(0.0);
    }
}

template <class L>
[[gnu::always_inline]] inline Real<L> vcfTerm(const GroupState<L>& s, const Envelope& env) noexcept {
    // Mode 3 ignores the envelope level altogether: the VCF term is the lane's velocity alone.
    switch (env.vcfMode) {
        case 0: return s.envLevel;
        case 1: return -s.envLevel;
        case 2: return s.envLevel * s.velocity;
        case 3: return s.velocity;
        default: return splat<L>(0.0);
    }
}

template <class L>
[[gnu::always_inline]] inline Real<L> vcaTerm(const GroupState<L>& s, const Envelope& env) noexcept {
    // Modes 1 and 3 follow the gate rather than the level, so gainStep's smoother alone shapes the
    // fade after a key goes up or down.
    switch (env.vcaMode) {
        case 0: return s.envLevel;
        case 1: return s.gate;
        case 2: return s.envLevel * s.velocity;
        case 3: return s.velocity * s.gate;
        default: return splat<L>(0.0);
    }
}

// glideFrame, in the lanes that glide.
template <class L>
[[gnu::always_inline]] inline void glideStep(GroupState<L>& s, double coefficient) noexcept {
    // A vector comparison yields all-ones or zero per lane. When no lane glides, the step is
    // skipped, like the scalar `if (gliding)`.
    const typename L::Wide glides = s.gliding != 0.0;
    if (!anyLane<L>(glides)) return;
    // Both moves are computed for every lane, but only gliding lanes keep them; the others keep
    // frequency and note bit for bit. With coefficient 0.1, 100 Hz toward 200 Hz gives 110 Hz on
    // the first frame.
    const Real<L> frequency = s.frequency + (s.targetFrequency + s.denormalOffset - s.frequency) * coefficient;
    const Real<L> note = s.currentNote + (s.targetNote + s.denormalOffset - s.currentNote) * coefficient;
    s.frequency = glides ? frequency : s.frequency;
    s.currentNote = glides ? note : s.currentNote;
}

// pitchOctaves and setPitch.
template <class L>
[[gnu::always_inline]] inline void pitchStep(GroupState<L>& s, const DcoSegment& dco, Real<L> envDco,
                                             Real<L> lfo) noexcept {
    Real<L> vibrato;
    // Operands stay in pitchOctaves' order. Regrouping them, for example into one factor of 1/6,
    // would round differently and let a lane drift from Voice::render.
    if (dco.vibratoMode) {
        vibrato = lfo * dco.modWheel / 12.0 + dco.afterDepth * dco.aftertouch * lfo * 2.0 / 12.0;
    } else {
        vibrato = lfo * dco.afterDepth * dco.modWheel * 2.0 / 12.0;
    }
    // The terms are summed in scalar order. For example, an envDco of 0.2 adds half an octave (2.5
    // × 0.2).
    const Real<L> octaves = dco.bendOctaves + 2.5 * envDco + lfo * dco.lfoDepth * 3.0 / 12.0 + vibrato + dco.rangeOffset;
    // The increment is cycles per sample: 440 Hz at 44100 with zero octaves gives about 0.00998.
    const Real<L> increment = exp2Of<Real<L>, typename L::Bits>(octaves) * s.frequency / dco.sampleRate;
    s.phaseIncrement = atMostHalf<L>(increment);
    // increment2 is formed by doubling the raw increment before atMostHalf, not by doubling the
    // stored phaseIncrement.
    s.phaseIncrement2 = atMostHalf<L>(2.0 * increment);
}

// The increments and periods of deriveFromIncrement.
template <class L>
struct Periods {
    Real<L> inc1, inc2, incHalf, incQuarter;
    Real<L> period1, period2, periodHalf, periodQuarter;
};

// Periods are samples per cycle, taken as multiples of period1 to avoid divisions. For example, pi
// 0.01 gives period1 100, period2 50, periodHalf 200 and periodQuarter 400.
template <class L>
[[gnu::always_inline]] inline Periods<L> periodsOf(Real<L> pi) noexcept {
    Periods<L> p;
    p.inc1 = atMostHalf<L>(pi);
    p.inc2 = atMostHalf<L>(2.0 * pi);
    p.incHalf = atMostHalf<L>(0.5 * pi);
    p.incQuarter = atMostHalf<L>(0.25 * pi);
    p.period1 = 1.0 / p.inc1;
    // When inc2 was held at 0.5, half of period1 would not match it, so period2 becomes 2 samples,
    // the period of an increment of 0.5.
    p.period2 = p.inc2 == 0.5 ? splat<L>(2.0) : 0.5 * p.period1;
    p.periodHalf = 2.0 * p.period1;
    p.periodQuarter = 4.0 * p.period1;
    // Lanes with pi outside 2^-1000..0.5 take true reciprocals of their own increments instead of
    // the multiples. The divisions are skipped entirely when every lane is inside that range.
    const typename L::Wide normal = (pi >= 0x1p-1000) & (pi <= 0.5);
    if (!everyLane<L>(normal)) {
        p.period2 = normal ? p.period2 : 1.0 / p.inc2;
        p.periodHalf = normal ? p.periodHalf : 1.0 / p.incHalf;
        p.periodQuarter = normal ? p.periodQuarter : 1.0 / p.incQuarter;
    }
    return p;
}

// sharedLookups: the reads that more than one wave takes.
template <class L>
struct SharedReads {
    // Found once in tablesOf from the main band. Both noteRamp and pulse mode 3 read at it.
    typename L::Index note1;  // where band1's ramp starts
    Real<L> mainSaw, noteRamp, doubleSquare;
};

// The tables a frame's oscillators read, chosen from its increments alone (for the modes
// this segment plays): found for a chunk's frames in a pass ahead of the reads, as the band
// and table look-ups of one frame wait on each other.
template <class L>
struct alignas(64) FrameTables {
    Real<L> inc1, inc2, incHalf, incQuarter;
    typename L::Index note1{}, note2{}, sawNote{}, subNote{};
    PeriodTable<L> mainSaw, doubleSquare, subSaw, subSquare;
};

// Only the tables this segment's modes read are looked up; the other fields stay at their
// defaults. Bands are found from frequency in Hz (increment × sampleRate): for example, 0.01 at
// 44100 is 441 Hz, and the sub in mode 3 uses half of that.
template <class L>
[[gnu::always_inline]] inline FrameTables<L> tablesOf(Real<L> increment, Real<L> increment2, const DcoSegment& dco,
                                                      TableSources src) noexcept {
    const WaveTables& tables = src.tables;
    const int32_t* sawMap = src.maps.periodSaw.data();
    const int32_t* squareMap = src.maps.periodSquare.data();
    const Periods<L> p = periodsOf<L>(increment);
    FrameTables<L> t;
    t.inc1 = p.inc1;
    t.inc2 = p.inc2;
    t.incHalf = p.incHalf;
    t.incQuarter = p.incQuarter;
    const typename L::Index band1 = bandOfFrequency<L>(src.maps, increment * dco.sampleRate);
    t.note1 = noteOffset<L>(tables.noteSaw, band1);
    // Pulse modes 1 and 2 read the main saw's table at shifted phases, so that table is found for
    // them even when readsMainSaw is off.
    if (dco.readsMainSaw || dco.pulseMode == 1 || dco.pulseMode == 2) t.mainSaw = periodTable<L>(tables.periodSaw, sawMap, p.period1);
    if (dco.readsDoubleSquare) t.doubleSquare = periodTable<L>(tables.periodSquare, squareMap, p.period2);
    switch (dco.sawMode) {
        // Saw mode 3 reads noteSaw at the double rate, so its band comes from increment2.
        case 3: t.note2 = noteOffset<L>(tables.noteSaw, bandOfFrequency<L>(src.maps, increment2 * dco.sampleRate)); break;
        case 4: t.sawNote = noteOffset<L>(tables.sawMode4, band1); break;
        case 5: t.sawNote = noteOffset<L>(tables.sawMode5, band1); break;
        default: break;
    }
    // With the sub level at 0 no sub table is found, and oscillatorStep skips subStep under the
    // same test, so the unset fields are never read.
    if (dco.levelSub > 0.0) {
        switch (dco.subMode) {
            case 0:
            // Modes 0 and 1 run the sub at the half-rate period and modes 4 and 5 at the
            // quarter-rate period; each mode picks the table for its period.
            case 1: t.subSaw = periodTable<L>(tables.periodSaw, sawMap, p.periodHalf); break;
            case 2: t.subSquare = periodTable<L>(tables.periodSquare, squareMap, p.periodHalf); break;
            case 3: t.subNote = noteOffset<L>(tables.subMode3, bandOfFrequency<L>(src.maps, increment * dco.sampleRate / 2.0)); break;
            case 4:
            case 5: t.subSaw = periodTable<L>(tables.periodSaw, sawMap, p.periodQuarter); break;
            default: break;
        }
    }
    return t;
}

// sawWave.
template <class L>
[[gnu::always_inline]] inline Real<L> sawStep(GroupState<L>& s, const DcoSegment& dco, TableSources src,
                                              const SharedReads<L>& shared, Real<L> pwm, const FrameTables<L>& t) noexcept {
    const WaveTables& tables = src.tables;
    switch (dco.sawMode) {
        // Mode 1 is the shared main-saw read, doubled.
        case 1: return roundToFloat<L>(2.0 * shared.mainSaw);
        case 2: {
            // Mode 2 maps the main saw to 2 × saw + 1, multiplies it by the double-rate square
            // shifted by 0.5, and scales the result as 1.5 × (product − 1).
            const Real<L> a = 2.0 * shared.mainSaw + 1.0;
            return roundToFloat<L>(1.5 * ((shared.doubleSquare + 0.5) * a - 1.0));
        }
        case 3: {
            // The two noteSaw reads are 1 − w cycles apart, with w = 0.99 × pwm. At pwm 0.5 the
            // second read is 0.505 cycle ahead. Their half-difference plus 1 − w forms the pulse.
            const Real<L> w = 0.99 * pwm;
            const typename L::Index note2 = t.note2;
            const Real<L> n1 = noteLookup<L>(tables.noteSaw, note2, s.phase2);
            const Real<L> n2 = noteLookup<L>(tables.noteSaw, note2, s.phase2 + 1.0 - w);
            const Real<L> pulse = 0.5 * (n1 - n2) + (1.0 - w);
            const Real<L> y = 1.5 * (pulse * (shared.noteRamp + 1.0) - 1.0) + pwm;
            // Whatever DC the mode-3 sum carries is removed by a slow tracker that moves 0.001 of
            // the distance per frame. Its state lives in sawDcValue and sawDcOffset across frames
            // and segments.
            const Real<L> dc = track<L>(s.sawDcValue, s.sawDcOffset, y, 0.001);
            return roundToFloat<L>(y - dc);
        }
        // Modes 4 and 5 read their own tables at the main phase, using the note offset tablesOf
        // found from band1.
        case 4: return roundToFloat<L>(2.0 * noteLookup<L>(tables.sawMode4, t.sawNote, s.phase1));
        case 5: return roundToFloat<L>(2.0 * noteLookup<L>(tables.sawMode5, t.sawNote, s.phase1));
        // Any other mode, 0 among them, silences the saw.
        default: return splat<L>(0.0);
    }
}

// pulseWave.
template <class L>
[[gnu::always_inline]] inline Real<L> pulseStep(const GroupState<L>& s, const DcoSegment& dco, TableSources src,
                                                const SharedReads<L>& shared, const FrameTables<L>& t, Real<L> pwm) noexcept {
    const WaveTableSet& saw = src.tables.periodSaw;
    switch (dco.pulseMode) {
        // Modes 1 and 2 subtract a second read of the same saw table: half a cycle later gives
        // equal halves, three quarters later gives an uneven pulse.
        case 1: return roundToFloat<L>(2.0 * (shared.mainSaw - periodLookup<L>(saw, t.mainSaw, s.phase1 + 0.5)));
        case 2: return roundToFloat<L>(2.0 * (shared.mainSaw - periodLookup<L>(saw, t.mainSaw, s.phase1 + 0.75)));
        case 3: {
            // The read is 1 + 0.49 × pwm cycles past phase1, and noteRamp was read at phase1 +
            // 0.5. So pwm 0 puts the two reads half a cycle apart, and pwm 1 puts them 0.99 apart.
            const Real<L> b = noteLookup<L>(src.tables.noteSaw, shared.note1, s.phase1 + 1.0 + 0.49 * pwm);
            return roundToFloat<L>(1.5 * (shared.noteRamp - b));
        }
        default: return splat<L>(0.0);
    }
}

// subWave.
template <class L>
[[gnu::always_inline]] inline Real<L> subStep(const GroupState<L>& s, const DcoSegment& dco, TableSources src,
                                              const SharedReads<L>& shared, const FrameTables<L>& t) noexcept {
    const WaveTableSet& saw = src.tables.periodSaw;
    // The helper returns the difference of two reads of the sub's saw table, shift apart, times
    // gain, rounded to float as in the scalar subWave.
    const auto sawPair = [&](Real<L> phase, double shift, double gain) {
        const Real<L> a = periodLookup<L>(saw, t.subSaw, phase);
        const Real<L> b = periodLookup<L>(saw, t.subSaw, phase + shift);
        return roundToFloat<L>(gain * (a - b));
    };
    switch (dco.subMode) {
        // Modes 0 and 1 use the half-rate phase (an octave down), and modes 4 and 5 the
        // quarter-rate phase (two octaves down). Only mode 1 uses a gain of 2.5.
        case 0: return sawPair(s.phaseHalf, 0.5, 2.0);
        case 1: return sawPair(s.phaseHalf, 0.75, 2.5);
        case 2: {
            // Mode 2 combines the half-rate square with the shared double-rate square using the
            // same formula as saw mode 2.
            const Real<L> qHalf = periodLookup<L>(src.tables.periodSquare, t.subSquare, s.phaseHalf);
            return roundToFloat<L>(1.5 * ((shared.doubleSquare + 0.5) * (2.0 * qHalf + 1.0) - 1.0));
        }
        case 3: {
            // Mode 3 reads its own table at the half-rate phase, at the offset of the band found
            // from half the frequency.
            return roundToFloat<L>(2.0 * noteLookup<L>(src.tables.subMode3, t.subNote, s.phaseHalf));
        }
        case 4: return sawPair(s.phaseQuarter, 0.5, 2.0);
        case 5: return sawPair(s.phaseQuarter, 0.75, 2.0);
        default: return splat<L>(0.0);
    }
}

// noiseSample.
template <class L>
[[gnu::always_inline]] inline Real<L> noiseStep(GroupState<L>& s) noexcept {
    // One linear congruential step per lane. The mask keeps each 64-bit lane to 32 bits, so it
    // wraps like the uint32_t that storeGroup writes back.
    s.noiseState = (s.noiseState * 1103515245u + 12345u) & 0xFFFFFFFFu;
    // Only the low 15 bits are used. They map 0..32767 onto −1..1: 0 gives −1 and 32767 gives 1.
    const typename L::Bits n = s.noiseState & 0x7FFFu;
    return 2.0 * __builtin_convertvector(__builtin_convertvector(n, typename L::Index), Real<L>) / 32767.0 - 1.0;
}

// oscillatorFrame: increments, phases, the three waves, noise and the mix.
template <class L>
[[gnu::always_inline]] inline Real<L> oscillatorStep(GroupState<L>& s, const DcoSegment& dco, TableSources src,
                                                     Real<L> pwm, const FrameTables<L>& t) noexcept {
    // Phases advance before any read, so each frame reads at its new phase. All four advance every
    // frame, even for waves this segment leaves silent.
    s.phase1 = wrap<L>(s.phase1 + t.inc1);
    s.phase2 = wrap<L>(s.phase2 + t.inc2);
    s.phaseHalf = wrap<L>(s.phaseHalf + t.incHalf);
    s.phaseQuarter = wrap<L>(s.phaseQuarter + t.incQuarter);

    const Real<L> zero = splat<L>(0.0);
    SharedReads<L> shared;
    shared.note1 = t.note1;
    // Reads that several waves share are taken once per frame, and only when the segment's flags
    // ask for them; otherwise they are 0.
    shared.mainSaw = dco.readsMainSaw ? periodLookup<L>(src.tables.periodSaw, t.mainSaw, s.phase1) : zero;
    shared.noteRamp = dco.readsNoteRamp ? noteLookup<L>(src.tables.noteSaw, shared.note1, s.phase1 + 0.5) : zero;
    shared.doubleSquare = dco.readsDoubleSquare ? periodLookup<L>(src.tables.periodSquare, t.doubleSquare, s.phase2) : zero;

    const Real<L> saw = sawStep<L>(s, dco, src, shared, pwm, t);
    const Real<L> pulse = pulseStep<L>(s, dco, src, shared, t, pwm);
    // At level 0 the sub-oscillator is skipped; its phases still advance above.
    const Real<L> sub = dco.levelSub > 0.0 ? subStep<L>(s, dco, src, shared, t) : zero;
    const Real<L> noise = noiseStep<L>(s);
    // The mix weights saw and sub by 1.5, pulse by 1 and noise by 2, with sub and noise also
    // scaled by their levels. Everything is then scaled by 0.1, so a saw of 1 alone gives 0.15.
    return roundToFloat<L>(0.1 * (1.5 * saw + pulse + 1.5 * sub * dco.levelSub + 2.0 * noise * dco.levelNoise));
}

// Vca::smoothGain and the deactivation test.
template <class L>
[[gnu::always_inline]] inline Real<L> gainStep(GroupState<L>& s, const Vca& vca, Real<L> envVca, Real<L> lfo) noexcept {
    // Selections stand in for std::clamp, limiting the envelope term to 0..1 before the controller
    // term is added.
    Real<L> a = envVca < 0.0 ? splat<L>(0.0) : (envVca > 1.0 ? splat<L>(1.0) : envVca);
    if (vca.aftertouchEnabled) {
        a = a + vca.aftertouchTerm;
    } else {
        const Real<L> m = vca.tremoloDepth * lfo;
        // With m 0.2 and a 1, the tremolo gives (1 + 0.1) × 1.2 = 1.32, which applyGain's limit of
        // 2 still passes.
        a = (a + 0.5 * m) * (1.0 + m);
    }
    // The gain smoother moves 0.01 of the remaining distance per frame. Its value and bias live in
    // ampValue and ampOffset across segments.
    const Real<L> gain = track<L>(s.ampValue, s.ampOffset, a, 0.01);
    // A lane is cleared only when it is quiet, in stage 4 or later, and its gate is 0. Cleared
    // lanes still run every step to the end of the job, since nothing here reads active.
    const typename L::Wide silent = (gain < kSilentGain) & (s.envStage >= 4.0) & (s.gate == 0.0);
    s.active = silent ? splat<L>(0.0) : s.active;
    return gain;
}

// The envelope's stages 1, 3, 4 and 5 for every lane (Envelope::advance).
template <class L>
[[gnu::always_inline]] inline void attackStep(const GroupState<L>& s, const Envelope& env, Real<L>& level,
                                              Real<L>& stage) noexcept {
    // Each lane adds its own attack rate. The peak is 1.25 × envl1, so envl1 0.8 gives 1.0. A lane
    // passing the peak is set to it, rounded to float as the scalar envLevel is, and moves to
    // stage 2.
    const Real<L> attacked = roundToFloat<L>(s.envLevel + s.cAttack);
    const double peakLevel = 1.25 * env.envl1;
    const typename L::Wide overPeak = attacked > peakLevel;
    level = overPeak ? splat<L>(static_cast<float>(peakLevel)) : attacked;
    stage = overPeak ? splat<L>(2.0) : splat<L>(1.0);
}

template <class L>
[[gnu::always_inline]] inline void towardsL2Step(const GroupState<L>& s, const Envelope& env, Real<L>& level,
                                                 Real<L>& stage) noexcept {
    typename L::Wide reached;
    // The direction depends only on the segment's levels, so every lane falls by its cFall or
    // every lane rises by its cRise. A lane passing envl2 lands on it exactly and moves to stage
    // 4.
    if (env.envl1 >= env.envl2) {
        level = roundToFloat<L>(s.envLevel - s.cFall);
        reached = level < static_cast<double>(env.envl2);
    } else {
        level = roundToFloat<L>(s.envLevel + s.cRise);
        reached = level > static_cast<double>(env.envl2);
    }
    level = reached ? splat<L>(env.envl2) : level;
    stage = reached ? splat<L>(4.0) : splat<L>(3.0);
}

template <class L>
[[gnu::always_inline]] inline Real<L> sustainStep(const GroupState<L>& s, const Envelope& env) noexcept {
    const Real<L> level = s.envLevel;
    // The lane moves cSustain of the way toward envl3 (plus the bias), then drops by 1e-7. It
    // settles where the pull equals 1e-7: with cSustain 0.001, about 0.0001 below envl3.
    return roundToFloat<L>((level + (static_cast<double>(env.envl3) + s.denormalOffset - level) * s.cSustain) - 1e-7);
}

template <class L>
[[gnu::always_inline]] inline Real<L> releaseStep(const GroupState<L>& s) noexcept {
    const Real<L> level = s.envLevel;
    // The decay toward the tiny bias, less 1e-7, drives the level below 0 in a finite number of
    // frames. The floor in envelopeStep then makes it exactly 0 rather than a long tail.
    return roundToFloat<L>((level + (s.denormalOffset - level) * s.cRelease) - 1e-7);
}

// Envelope::advance. Where every lane is in the same stage (held or released chords), only
// that stage is worked out; otherwise every stage, each lane taking its own.
template <class L>
[[gnu::always_inline]] inline void envelopeStep(GroupState<L>& s, const Envelope& env) noexcept {
    const Real<L> stage = s.envStage;
    Real<L> nextLevel = s.envLevel;
    Real<L> nextStage = stage;
    // stage[0] is the first lane's stage. When all lanes share it, only that stage's update runs.
    // Otherwise every update runs for all lanes, and selections keep the one each lane's stage
    // calls for.
    if (everyLane<L>(stage == stage[0])) {
        switch (static_cast<int32_t>(stage[0])) {
            case envstage::start: nextStage = splat<L>(1.0); break;
            case envstage::attack: attackStep<L>(s, env, nextLevel, nextStage); break;
            case envstage::peak: nextStage = splat<L>(3.0); break;
            case envstage::towardsL2: towardsL2Step<L>(s, env, nextLevel, nextStage); break;
            case envstage::sustain: nextLevel = sustainStep<L>(s, env); break;
            case envstage::release: nextLevel = releaseStep<L>(s); break;
            default: break;
        }
    } else {
        Real<L> attackLevel, attackStage, towardsLevel, towardsStage;
        attackStep<L>(s, env, attackLevel, attackStage);
        towardsL2Step<L>(s, env, towardsLevel, towardsStage);
        const Real<L> sustained = sustainStep<L>(s, env);
        const Real<L> released = releaseStep<L>(s);
        // Stages 0 and 2, and any value outside 1..5, keep their level. Stages 0 and 2 only step
        // to the next stage, so each lasts one frame.
        nextLevel = stage == 1.0 ? attackLevel
                  : stage == 3.0 ? towardsLevel
                  : stage == 4.0 ? sustained
                  : stage == 5.0 ? released
                  : s.envLevel;
        nextStage = stage == 0.0 ? splat<L>(1.0)
                  : stage == 1.0 ? attackStage
                  : stage == 2.0 ? splat<L>(3.0)
                  : stage == 3.0 ? towardsStage
                  : stage;
    }
    // Levels are floored at 0 for every stage, including the lanes that kept their old level.
    s.envLevel = nextLevel < 0.0 ? splat<L>(0.0) : nextLevel;
    s.envStage = nextStage;
}

// What a frame's pitch part hands its oscillator part: the increments set by step 5 and the
// pulse width of step 6.
template <class L>
struct alignas(64) FramePitch {
    // One entry per frame, shared by all groups: a group's control, table and oscillator passes
    // run back to back, so the next group overwrites an entry only after it has been used.
    Real<L> increment, increment2, pwm;
};

// Voice::controlFrame but for its oscillators (step 7): steps 1 to 6, the gain smoothing of
// step 11, steps 12 and 14. Step 7 reads only the increments and the pulse width of these
// steps and writes only state of its own (phases, the saw's DC tracker, the noise), so it runs
// as a pass of its own over the chunk's frames (oscillatorPass), with the same operations.
template <class L>
inline FrameControl<L> controlFrame(GroupState<L>& s, const Voice::SegmentValues& u, FramePitch<L>& pitch) noexcept {
    FrameControl<L> c;
    const Real<L> pwmSmoothed = pwmStep<L>(s, u.dco.dcopwm);                      // 1
    c.lfo = lfoStep<L>(s, u.lfo);                                                  // 2
    const Real<L> envDco = dcoTerm<L>(s, u.envelope);                              // 3
    glideStep<L>(s, u.dco.glideCoefficient);                                       // 4
    pitchStep<L>(s, u.dco, envDco, c.lfo);                                         // 5
    // Handed on through `pitch` because the oscillator pass runs after the whole chunk's control
    // frames, by which time phaseIncrement holds the last frame's value.
    pitch.increment = s.phaseIncrement;
    pitch.increment2 = s.phaseIncrement2;
    // With the PWM LFO on, the width is scaled by half of one plus the triangle, read before that
    // LFO's phase advances below.
    pitch.pwm = u.dco.pwmLfoOn                                                     // 6
                    ? pwmSmoothed * 0.5 * (1.0 + triangleOf<L>(s.pwmLfoPhase))
                    : pwmSmoothed;
    // The PWM LFO's phase advances whether pwmLfoOn is set or not.
    s.pwmLfoPhase = wrap<L>(s.pwmLfoPhase + u.lfo.pwmLfoIncrement);
    // Steps 10 and 11 read envLevel before step 12 advances it, so they run one frame behind the
    // envelope, as in Voice::controlFrame.
    c.envVcf = vcfTerm<L>(s, u.envelope);                                          // 10
    c.gain = gainStep<L>(s, u.vca, vcaTerm<L>(s, u.envelope), c.lfo);              // 11
    envelopeStep<L>(s, u.envelope);                                                // 12
    // Flipped last, so the glide, sustain and release of one frame all see the same sign.
    s.denormalOffset = -s.denormalOffset;                                          // 14
    return c;
}

// highPassFrame and its svfBassBoost.
template <class L>
[[gnu::always_inline]] inline Real<L> highPassStep(GroupState<L>& s, const HighPassSegment& seg, Real<L> x) noexcept {
    // Bass boost inlines svfBassBoost's two passes with the segment's f and q. The rounded low
    // output is added back four times over: a low of 0.1 lifts x by 0.4.
    switch (seg.mode) {
        case hpf::bassBoost: {
            const double f = seg.bassBoost.f;
            const double q = seg.bassBoost.q;
            const Real<L> xi = roundToFloat<L>(x + s.boostOffset);
            s.boostHigh = xi - q * s.boostBand - s.boostLow;
            s.boostBand = s.boostBand + f * s.boostHigh + s.boostOffset;
            s.boostLow = s.boostLow + f * s.boostBand + s.boostOffset;
            s.boostHigh = xi - q * s.boostBand - s.boostLow;
            s.boostBand = s.boostBand + f * s.boostHigh;
            s.boostLow = s.boostLow + f * s.boostBand;
            const Real<L> low = roundToFloat<L>(s.boostLow);
            s.boostOffset = -s.boostOffset;
            return roundToFloat<L>(x + 4.0 * low);
        }
        // Both one-pole modes subtract a tracked low part and differ only in the coefficient the
        // segment prepared.
        case hpf::onePoleLow:
        case hpf::onePoleHigh: {
            const Real<L> lowPart = track<L>(s.hpfValue, s.hpfOffset, x, seg.onePoleCoefficient);
            return roundToFloat<L>(x - lowPart);
        }
        // Any other mode passes the oscillator mix through unchanged.
        default: return x;
    }
}

// preFilterFrame.
template <class L>
[[gnu::always_inline]] inline Real<L> preFilterStep(GroupState<L>& s, const HighPassSegment& seg, Real<L> x) noexcept {
    // DC is removed with the segment's coefficient, then drive is applied, with two roundings to
    // float as in preFilterFrame.
    const Real<L> dc = track<L>(s.preDcValue, s.preDcOffset, x, seg.preFilterCoefficient);
    return roundToFloat<L>(roundToFloat<L>(x - dc) * seg.drive);
}

// cutoffTarget.
template <class L>
[[gnu::always_inline]] inline Real<L> cutoffStep(const GroupState<L>& s, const VcfSegment& v, double curveValue,
                                                 Real<L> x, const FrameControl<L>& c) noexcept {
    // The curve value is the engine's per-frame vcffreq, the same for all lanes, so it is
    // splatted. Key follow comes from each lane's own vcfKeyFollow rather than the segment's
    // single keyFollow, since each lane plays its own note.
    Real<L> a = splat<L>(curveValue - 0.14);
    a = a + v.selfModDepth * x;
    a = a + v.envDepth * c.envVcf;
    a = a + 0.25 * c.lfo * v.lfoDepthSquared;
    if (v.aftertouchEnabled) {
        a = a + v.aftertouchTerm;
    } else {
        a = a + 0.25 * c.lfo * v.modWheel * v.afterDepth;
    }
    return a * s.vcfKeyFollow;
}

// filterFrame and svfVcf in low-pass mode.
template <class L>
[[gnu::always_inline]] inline Real<L> vcfStep(GroupState<L>& s, const VcfResonance& k, double vcfScale,
                                              Real<L> target, Real<L> x) noexcept {
    // The smoother moves half the remaining distance per frame. Its result is rounded to float
    // before the clamp, as filterFrame casts before std::clamp on floats.
    const Real<L> smoothed = track<L>(s.cutoffValue, s.cutoffOffset, target, 0.5);
    Real<L> gc = roundToFloat<L>(smoothed);
    // The lower limit is float 0.001 widened, not the double 0.001, so the clamp matches the
    // scalar float clamp exactly.
    gc = gc < static_cast<double>(0.001f) ? splat<L>(static_cast<double>(0.001f)) : (gc > 1.0 ? splat<L>(1.0) : gc);
    const Real<L> squared = gc * gc;
    // gc² is exact in double, so only the second product rounds, as in cutoffFourthPower. For
    // example, gc 0.5 gives 0.0625.
    const Real<L> gc4 = roundToFloat<L>(squared * squared);
    s.vcfG = roundToFloat<L>(gc4 * vcfScale);

    const Real<L> g = s.vcfG;
    const Real<L> gg = g * g;
    // t = min(g², 0.5) sets the output gain t + 2.5 × (1 − t). A g near 0 gives 2.5, and g² at or
    // above 0.5 gives 1.75.
    const Real<L> t = gg > 0.5 ? splat<L>(0.5) : gg;
    const Real<L> xi = roundToFloat<L>(k.inputGain * x + k.r * x);
    const Real<L> f14 = 1.4 * g;
    // f = 1.4 × g, held to 0.001..1.1, mirroring svfVcf.
    const Real<L> f = f14 < 0.001 ? splat<L>(0.001) : (f14 > 1.1 ? splat<L>(1.1) : f14);
    const double q = k.q;
    s.vcfHigh = xi - q * s.vcfBand - s.vcfLow + s.vcfOffset;
    s.vcfBand = s.vcfBand + f * s.vcfHigh + s.vcfOffset;
    s.vcfLow = s.vcfLow + f * s.vcfBand + s.vcfOffset;
    // The second pass is fed by the first pass's low output times 1 − r, which is svfVcf's path in
    // mode 0; this kernel has no other filter mode.
    const Real<L> x2 = roundToFloat<L>(k.oneMinusR * s.vcfLow);
    s.vcfHigh = x2 - q * s.vcfBand - s.vcfLow + s.vcfOffset;
    s.vcfBand = s.vcfBand + f * s.vcfHigh + s.vcfOffset;
    s.vcfLow = s.vcfLow + f * s.vcfBand + s.vcfOffset;
    // The output is taken before saturation. Only low and band are saturated, because the next
    // frame's first pass recomputes high.
    const Real<L> filtered = roundToFloat<L>(s.vcfLow);
    s.vcfLow = saturate<L>(s.vcfLow);
    s.vcfBand = saturate<L>(s.vcfBand);
    s.vcfOffset = -s.vcfOffset;
    return roundToFloat<L>(filtered * (t + 2.5 * (1.0 - t)));
}

// applyGain and outputSample.
template <class L>
[[gnu::always_inline]] inline Real<L> outputStep(GroupState<L>& s, Real<L> smoothedGain, Real<L> y) noexcept {
    // Gain is limited to 0..2 and the product rounded to float, as in applyGain. The output
    // tracker then takes 0.0005 of the distance and the result is scaled by 0.2: a y of 1 with no
    // DC gives 0.2.
    const Real<L> gain = smoothedGain < 0.0 ? splat<L>(0.0) : (smoothedGain > 2.0 ? splat<L>(2.0) : smoothedGain);
    y = roundToFloat<L>(gain * y);
    const Real<L> dc = track<L>(s.outDcValue, s.outDcOffset, y, 0.0005);
    return roundToFloat<L>(roundToFloat<L>(y - dc) * 0.2);
}

// Voice::audioFrame: steps 8 to 11 and 13.
template <class L>
[[gnu::always_inline]] inline Real<L> audioFrame(GroupState<L>& s, const FrameControl<L>& c,
                                                 const Voice::SegmentValues& u, double vcfScale,
                                                 double curveValue) noexcept {
    Real<L> x = highPassStep<L>(s, u.highPass, c.oscillator);              // 8
    x = preFilterStep<L>(s, u.highPass, x);                                // 9
    const Real<L> target = cutoffStep<L>(s, u.vcf, curveValue, x, c);      // 10
    const Real<L> y = vcfStep<L>(s, u.vcf.resonance, vcfScale, target, x);
    return outputStep<L>(s, c.gain, y);                                    // 11, 13
}

// Adds the lanes' outputs into both channels, lane by lane in lane order for every frame:
// eight frames at a time, each frame's sum kept in a register until its last lane.
inline void addLanes(const LaneJob& job, const float (&out)[kVoiceLanes][kChunkFrames], int32_t lanes,
                     int32_t start, int32_t count) noexcept {
    typedef float Frames __attribute__((vector_size(32)));
    int32_t i = 0;
    // When left and right are the same buffer, the vector path would load both channels before
    // storing either and lose one of the two additions. So aliased channels go wholly through the
    // scalar loop, which adds every lane twice, as Voice::render does.
    if (job.left != job.right) {
        for (; i + 8 <= count; i += 8) {
            Frames left;
            Frames right;
            __builtin_memcpy(&left, job.left + start + i, sizeof left);
            __builtin_memcpy(&right, job.right + start + i, sizeof right);
            // Lanes are added one at a time in lane order, so each frame's sum rounds as the
            // voices' own `+=` in voice order would.
            for (int32_t lane = 0; lane < lanes; ++lane) {
                Frames o;
                __builtin_memcpy(&o, &out[lane][i], sizeof o);
                left += o;
                right += o;
            }
            __builtin_memcpy(job.left + start + i, &left, sizeof left);
            __builtin_memcpy(job.right + start + i, &right, sizeof right);
        }
    }
    // Handles the frames left over when count is not a multiple of 8, and every frame when the
    // channels alias.
    for (; i < count; ++i) {
        for (int32_t lane = 0; lane < lanes; ++lane) {
            job.left[start + i] += out[lane][i];
            job.right[start + i] += out[lane][i];
        }
    }
}

// The whole job: the groups' control parts for a chunk of frames, then their audio parts
// frame by frame with the groups side by side (their filter recurrences overlap in the
// processor), then the lanes' outputs added into the channels in lane order.
template <class L>
void renderJob(const LaneJob& job) noexcept {
    constexpr int W = L::kWidth;
    // The arrays hold kVoiceLanes / W groups, so lanes.count rounded up to whole groups must not
    // exceed kVoiceLanes.
    constexpr int kMaxGroups = kVoiceLanes / W;
    VoiceLanes& lanes = *job.lanes;
    // Groups round up: 5 lanes at width 4 make 2 groups. The last group's extra lanes are loaded,
    // rendered and stored like the others, but addLanes never adds them into the channels.
    const int32_t groups = (lanes.count + W - 1) / W;
    const Voice::SegmentValues& u = *job.segment;
    const TableSources src{*job.tables, *job.bandMaps};

    // Each group's state is loaded once per job, kept here across all chunks, and stored back at
    // the end.
    alignas(64) GroupState<L> state[kMaxGroups];
    for (int32_t g = 0; g < groups; ++g) loadGroup<L>(state[g], lanes, g * W);

    alignas(64) FrameControl<L> control[kMaxGroups][kChunkFrames];
    alignas(64) FramePitch<L> pitch[kChunkFrames];
    alignas(64) FrameTables<L> tables[kChunkFrames];
    alignas(64) float out[kVoiceLanes][kChunkFrames];
    for (int32_t start = 0; start < job.frames; start += kChunkFrames) {
        const int32_t count = std::min(kChunkFrames, job.frames - start);
        for (int32_t g = 0; g < groups; ++g) {
            // The control, table and oscillator passes all work on this copy, which is written
            // back before the next group starts.
            GroupState<L> group = state[g];  // a local copy the compiler may keep in registers
            for (int32_t i = 0; i < count; ++i) control[g][i] = controlFrame<L>(group, u, pitch[i]);
            // The oscillators' pass: its frames depend on each other only through the phases,
            // so the table reads of several frames are under way at once.
            for (int32_t i = 0; i < count; ++i) tables[i] = tablesOf<L>(pitch[i].increment, pitch[i].increment2, u.dco, src);
            // By this point every entry in `tables` holds this group's look-ups for the chunk, so
            // each oscillator frame waits only on the phases of the frame before.
            for (int32_t i = 0; i < count; ++i) {
                control[g][i].oscillator = oscillatorStep<L>(group, u.dco, src, pitch[i].pwm, tables[i]);
            }
            // The write-back must come before the audio passes below, which read state[g].
            state[g] = group;
        }
        // Frame-major order: each frame runs every group in turn, so independent groups' filter
        // recurrences overlap. Within a group, frames stay in order, since each filter frame needs
        // the previous one.
        for (int32_t i = 0; i < count; ++i) {
            // The curve entry is read once per frame and shared by all groups.
            const double curve = static_cast<double>(job.cutoffCurve[start + i]);
            for (int32_t g = 0; g < groups; ++g) {
                const Real<L> o = audioFrame<L>(state[g], control[g][i], u, job.vcfScale, curve);
                // Outputs are spread into one row per lane, so addLanes can add them in lane
                // order.
                for (int l = 0; l < W; ++l) out[g * W + l][i] = static_cast<float>(o[l]);
            }
        }
        // Each chunk is added into the channels right after its audio pass, before `out` is
        // reused.
        addLanes(job, out, lanes.count, start, count);
    }
    // Extra lanes past count in the last group are stored back too.
    for (int32_t g = 0; g < groups; ++g) storeGroup<L>(state[g], lanes, g * W);
}

}  // namespace lanekernel
