// The voice's frame chain on vectors of lanes, one voice per lane. Every lane runs exactly
// the operations of Voice::render in the same order: no fused multiply-add, the same
// single-precision rounding points (a value rounded through float), the branches of the
// scalar code taken as selections per lane. The switches are alike for every lane and are
// decided once per frame by ordinary branches.
//
// Included once by each instruction set's source file, after the pragma that selects the
// instruction set, and instantiated there with a lane type of internal linkage, so each
// instruction set's code stays in its own file.
#pragma once

#include "voice/lanes/LaneJob.h"

namespace lanekernel {

// Frames whose control part runs ahead of their audio part, as in Voice::render.
inline constexpr int32_t kChunkFrames = 32;

template <class L>
using Real = typename L::Real;

template <class L>
[[gnu::always_inline]] inline Real<L> splat(double value) noexcept {
    Real<L> v{};
    return v + value;
}

// Through single precision and back: the rounding point of a static_cast<float>.
template <class L>
[[gnu::always_inline]] inline Real<L> roundToFloat(Real<L> x) noexcept {
    return __builtin_convertvector(__builtin_convertvector(x, typename L::Single), Real<L>);
}

// floor, for every double. The lane type's rounding instruction where it has one; otherwise
// below 2^52 by rounding to a whole number with 2^52 added and
// taken away (exact in round-to-nearest) and stepping down where that went up. Zero keeps
// its sign and NaN stays NaN, as with the library's floor.
template <class L>
[[gnu::always_inline]] inline Real<L> floorOf(Real<L> x) noexcept {
    if constexpr (requires { L::floorOf(x); }) return L::floorOf(x);  // a rounding instruction
    const Real<L> big = x < 0.0 ? splat<L>(-0x1p52) : splat<L>(0x1p52);
    const Real<L> nearest = (x + big) - big;
    const Real<L> down = nearest > x ? nearest - 1.0 : nearest;
    const Real<L> magnitude = x < 0.0 ? -x : x;
    const Real<L> floored = magnitude < 0x1p52 ? down : x;
    return x == 0.0 ? x : floored;
}

template <class L>
[[gnu::always_inline]] inline Real<L> wrap(Real<L> phase) noexcept {
    return phase - floorOf<L>(phase);
}

// std::min(x, 0.5).
template <class L>
[[gnu::always_inline]] inline Real<L> atMostHalf(Real<L> x) noexcept {
    return x > 0.5 ? splat<L>(0.5) : x;
}

// truncatedIndex: a non-negative index truncated toward zero and limited to 0..last.
template <class L>
[[gnu::always_inline]] inline typename L::Index truncatedIndexOf(Real<L> value, int32_t last) noexcept {
    Real<L> limited = value >= static_cast<double>(last) ? splat<L>(last) : value;
    limited = value > 0.0 ? limited : splat<L>(0.0);
    return __builtin_convertvector(limited, typename L::Index);
}

template <class L>
[[gnu::always_inline]] inline Real<L> triangleOf(Real<L> p) noexcept {
    const Real<L> rising = 4.0 * p;
    const Real<L> falling = 1.0 - 4.0 * (p - 0.25);
    const Real<L> back = 4.0 * (p - 0.75) - 1.0;
    const Real<L> upper = p >= 0.75 ? back : splat<L>(0.0);
    return p < 0.25 ? rising : (p < 0.75 ? falling : upper);
}

template <class L>
[[gnu::always_inline]] inline Real<L> track(Real<L>& value, Real<L>& offset, Real<L> input,
                                            double coefficient) noexcept {
    value = value + (input + offset - value) * coefficient;
    offset = -offset;
    return value;
}

// Whether a lane mask (0 or all ones per lane) is set in every lane, or in any: its 64-bit
// words ANDed or ORed together, without taking the lanes apart one by one.
template <class L>
[[gnu::always_inline]] inline bool everyLane(typename L::Wide mask) noexcept {
    uint64_t words[L::kWidth];
    __builtin_memcpy(words, &mask, sizeof words);
    uint64_t all = ~uint64_t{0};
    for (int l = 0; l < L::kWidth; ++l) all &= words[l];
    return all != 0;
}

template <class L>
[[gnu::always_inline]] inline bool anyLane(typename L::Wide mask) noexcept {
    uint64_t words[L::kWidth];
    __builtin_memcpy(words, &mask, sizeof words);
    uint64_t any = 0;
    for (int l = 0; l < L::kWidth; ++l) any |= words[l];
    return any != 0;
}

// base[index[l]] for every lane l: by the lane type's gather instruction where it has one.
template <class L>
[[gnu::always_inline]] inline Real<L> gatherFloats(const float* base, typename L::Index index) noexcept {
    if constexpr (requires { L::gatherFloats(base, index); }) {
        return L::gatherFloats(base, index);
    } else {
        Real<L> r{};
        for (int l = 0; l < L::kWidth; ++l) r[l] = base[index[l]];
        return r;
    }
}

template <class L>
[[gnu::always_inline]] inline typename L::Index gatherInts(const int32_t* base, typename L::Index index) noexcept {
    if constexpr (requires { L::gatherInts(base, index); }) {
        return L::gatherInts(base, index);
    } else {
        typename L::Index r{};
        for (int l = 0; l < L::kWidth; ++l) r[l] = base[index[l]];
        return r;
    }
}

// samples[index[l]] and samples[index[l] + 1] for every lane l: one 64-bit gather where the
// lane type has it, otherwise two reads.
template <class L>
[[gnu::always_inline]] inline void gatherPairs(const float* samples, typename L::Index index, Real<L>& first,
                                               Real<L>& second) noexcept {
    if constexpr (requires { L::gatherPairs(samples, index, first, second); }) {
        L::gatherPairs(samples, index, first, second);
    } else {
        first = gatherFloats<L>(samples, index);
        second = gatherFloats<L>(samples, index + 1);
    }
}

// floor of single-precision lanes, by the lane type's rounding instruction where it has one
// (through double otherwise, which is exact).
template <class L>
[[gnu::always_inline]] inline typename L::Single floorOfSingle(typename L::Single x) noexcept {
    if constexpr (requires { L::floorOfSingle(x); }) {
        return L::floorOfSingle(x);
    } else {
        return __builtin_convertvector(floorOf<L>(__builtin_convertvector(x, Real<L>)), typename L::Single);
    }
}

// The interpolated read of wavetable_detail::readInterpolated, lane by lane from `offset`
// into `samples`, with `size` samples per table, at the fraction of `phase` rounded to single
// precision. The position and the weight are single-precision arithmetic as there; only the
// blend is double. Both samples come from one pair read that stays inside the lane's table:
// at the last sample the pair one earlier, and where the read wraps to the table's start
// (rarely) that sample is read on its own.
template <class L>
[[gnu::always_inline]] inline Real<L> readInterpolated(const float* samples, typename L::Index offset,
                                                       typename L::Index sizeIndex, Real<L> phase) noexcept {
    using S = typename L::Single;
    const S single = __builtin_convertvector(phase, S);
    const S frac = single - floorOfSingle<L>(single);
    const S size = __builtin_convertvector(sizeIndex, S);
    S x = size * frac;
    x = x < size ? x : S{};
    const typename L::Index i = __builtin_convertvector(x, typename L::Index);
    const Real<L> t = __builtin_convertvector(x - __builtin_convertvector(i, S), Real<L>);
    const typename L::Index atLast = i == sizeIndex - 1;
    Real<L> low;
    Real<L> high;
    gatherPairs<L>(samples, offset + (i + atLast), low, high);  // atLast is -1 where true
    const typename L::Wide wraps = __builtin_convertvector(atLast, typename L::Wide);
    const Real<L> a = wraps ? high : low;
    Real<L> b = high;
    if (anyLane<L>(wraps)) b = wraps ? gatherFloats<L>(samples, offset) : b;
    return roundToFloat<L>(a * (1.0 - t) + t * b);
}

// lookupByPeriod with the period truncated as the DCO does; `bandMap` is the set's map,
// widened.
template <class L>
inline Real<L> periodLookup(const WaveTableSet& set, const int32_t* bandMap, Real<L> period, Real<L> phase) noexcept {
    const typename L::Index band = gatherInts<L>(bandMap, truncatedIndexOf<L>(period, WideBandMaps::kEntries - 1));
    const typename L::Index offset = gatherInts<L>(set.offsets, band);
    const typename L::Index size = gatherInts<L>(set.sizes, band);
    return readInterpolated<L>(set.samples, offset, size, phase);
}

// Where note table `band` starts in `set`.
template <class L>
inline typename L::Index noteOffset(const WaveTableSet& set, typename L::Index band) noexcept {
    const typename L::Index last = typename L::Index{} + (set.tableCount - 1);
    band = band < 0 ? typename L::Index{} : band;
    band = band > last ? last : band;
    return gatherInts<L>(set.offsets, band);
}

// lookupByNote, from the table's start (noteOffset).
template <class L>
inline Real<L> noteLookup(const WaveTableSet& set, typename L::Index offset, Real<L> phase) noexcept {
    const typename L::Index size = typename L::Index{} + kNoteTableSize;
    return readInterpolated<L>(set.samples, offset, size, phase);
}

template <class L>
inline typename L::Index bandOfFrequency(const WideBandMaps& maps, Real<L> frequencyHz) noexcept {
    return gatherInts<L>(maps.frequency.data(), truncatedIndexOf<L>(frequencyHz, WideBandMaps::kEntries - 1));
}

// tanhOf for lanes, computing only the form that the lanes need when they all need the same
// one; each lane's result is the one tanhOf gives it.
template <class L>
[[gnu::always_inline]] inline Real<L> saturate(Real<L> x) noexcept {
    const Real<L> magnitude = x < 0.0 ? -x : x;
    const typename L::Wide near = magnitude < 0.625;
    if (everyLane<L>(near)) return tanh_detail::nearZero(x);
    if (!anyLane<L>(near)) return tanh_detail::awayFromZero<Real<L>, typename L::Bits>(x, magnitude);
    return tanhOf<Real<L>, typename L::Bits>(x);
}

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


// Steps 1 to 7, the gain smoothing of step 11, steps 12 and 14 (Voice::controlFrame).
template <class L>
inline FrameControl<L> controlFrame(GroupState<L>& s, const Voice::SegmentValues& u,
                                    const WaveTables& tables, const WideBandMaps& maps) noexcept {
    using R = Real<L>;
    FrameControl<L> c;
    const DcoSegment& dco = u.dco;
    const Envelope& env = u.envelope;

    // 1: PWM smoother, in single precision.
    const R pwmTarget = roundToFloat<L>(s.pwmOffset + static_cast<double>(dco.dcopwm));
    const R pwmStep = roundToFloat<L>(roundToFloat<L>(pwmTarget - s.pwmValue) * static_cast<double>(0.005f));
    s.pwmValue = roundToFloat<L>(s.pwmValue + pwmStep);
    s.pwmOffset = -s.pwmOffset;
    const R pwmSmoothed = s.pwmValue;

    // 2: LFO.
    c.lfo = triangleOf<L>(s.lfoPhase) * s.lfoDelayRamp;
    s.lfoPhase = wrap<L>(s.lfoPhase + u.lfo.lfoIncrement);
    s.lfoDelayRamp = s.lfoDelayRamp + u.lfo.delayStep;
    s.lfoDelayRamp = s.lfoDelayRamp > 1.0 ? splat<L>(1.0) : s.lfoDelayRamp;

    // 3: DCO envelope term.
    const R d = s.envLevel * env.dcoDepthSquared;
    R envDco = splat<L>(0.0);
    switch (env.dcoMode) {
        case 0: envDco = d; break;
        case 1: envDco = -d; break;
        case 2: envDco = d * s.velocity; break;
        case 3: envDco = -d * s.velocity; break;
        default: break;
    }

    // 4: glide where the lane glides.
    const R glidFrequency = s.frequency + (s.targetFrequency + s.denormalOffset - s.frequency) * dco.glideCoefficient;
    const R glidNote = s.currentNote + (s.targetNote + s.denormalOffset - s.currentNote) * dco.glideCoefficient;
    s.frequency = s.gliding != 0.0 ? glidFrequency : s.frequency;
    s.currentNote = s.gliding != 0.0 ? glidNote : s.currentNote;

    // 5: pitch.
    const R lfo = c.lfo;
    R vibrato;
    if (dco.vibratoMode) {
        vibrato = lfo * dco.modWheel / 12.0 + dco.afterDepth * dco.aftertouch * lfo * 2.0 / 12.0;
    } else {
        vibrato = lfo * dco.afterDepth * dco.modWheel * 2.0 / 12.0;
    }
    const R octaves = dco.bendOctaves + 2.5 * envDco + lfo * dco.lfoDepth * 3.0 / 12.0 + vibrato + dco.rangeOffset;
    const R increment = exp2Of<R, typename L::Bits>(octaves) * s.frequency / dco.sampleRate;
    s.phaseIncrement = atMostHalf<L>(increment);
    s.phaseIncrement2 = atMostHalf<L>(2.0 * increment);

    // 6: PWM LFO shaping.
    const R pwm = dco.pwmLfoOn ? pwmSmoothed * 0.5 * (1.0 + triangleOf<L>(s.pwmLfoPhase)) : pwmSmoothed;

    // 7: increments, periods, bands, phases, waves, noise, mix.
    const R pi = s.phaseIncrement;
    const R inc1 = atMostHalf<L>(pi);
    const R inc2 = atMostHalf<L>(2.0 * pi);
    const R incHalf = atMostHalf<L>(0.5 * pi);
    const R incQuarter = atMostHalf<L>(0.25 * pi);
    const R period1 = 1.0 / inc1;
    R period2 = inc2 == 0.5 ? splat<L>(2.0) : 0.5 * period1;
    R periodHalf = 2.0 * period1;
    R periodQuarter = 4.0 * period1;
    const typename L::Wide normal = (pi >= 0x1p-1000) & (pi <= 0.5);
    if (!everyLane<L>(normal)) {
        period2 = normal ? period2 : 1.0 / inc2;
        periodHalf = normal ? periodHalf : 1.0 / incHalf;
        periodQuarter = normal ? periodQuarter : 1.0 / incQuarter;
    }
    const typename L::Index band1 = bandOfFrequency<L>(maps, pi * dco.sampleRate);

    s.phase1 = wrap<L>(s.phase1 + inc1);
    s.phase2 = wrap<L>(s.phase2 + inc2);
    s.phaseHalf = wrap<L>(s.phaseHalf + incHalf);
    s.phaseQuarter = wrap<L>(s.phaseQuarter + incQuarter);

    const WaveTableSet& saw = tables.periodSaw;
    const WaveTableSet& square = tables.periodSquare;
    const int32_t* sawMap = maps.periodSaw.data();
    const int32_t* squareMap = maps.periodSquare.data();
    const R zero = splat<L>(0.0);
    const R mainSaw = dco.readsMainSaw ? periodLookup<L>(saw, sawMap, period1, s.phase1) : zero;
    // Where band1's ramp starts, for every read of it.
    const typename L::Index note1 = noteOffset<L>(tables.noteSaw, band1);
    const R noteRamp = dco.readsNoteRamp ? noteLookup<L>(tables.noteSaw, note1, s.phase1 + 0.5) : zero;
    const R doubleSquare = dco.readsDoubleSquare ? periodLookup<L>(square, squareMap, period2, s.phase2) : zero;

    R sawOut = zero;
    switch (dco.sawMode) {
        case 1: sawOut = roundToFloat<L>(2.0 * mainSaw); break;
        case 2: {
            const R a = 2.0 * mainSaw + 1.0;
            sawOut = roundToFloat<L>(1.5 * ((doubleSquare + 0.5) * a - 1.0));
            break;
        }
        case 3: {
            const typename L::Index band2 = bandOfFrequency<L>(maps, s.phaseIncrement2 * dco.sampleRate);
            const R w = 0.99 * pwm;
            const typename L::Index note2 = noteOffset<L>(tables.noteSaw, band2);
            const R n1 = noteLookup<L>(tables.noteSaw, note2, s.phase2);
            const R n2 = noteLookup<L>(tables.noteSaw, note2, s.phase2 + 1.0 - w);
            const R pulse = 0.5 * (n1 - n2) + (1.0 - w);
            const R y = 1.5 * (pulse * (noteRamp + 1.0) - 1.0) + pwm;
            const R dc = track<L>(s.sawDcValue, s.sawDcOffset, y, 0.001);
            sawOut = roundToFloat<L>(y - dc);
            break;
        }
        case 4: sawOut = roundToFloat<L>(2.0 * noteLookup<L>(tables.sawMode4, noteOffset<L>(tables.sawMode4, band1), s.phase1)); break;
        case 5: sawOut = roundToFloat<L>(2.0 * noteLookup<L>(tables.sawMode5, noteOffset<L>(tables.sawMode5, band1), s.phase1)); break;
        default: break;
    }

    R pulseOut = zero;
    switch (dco.pulseMode) {
        case 1: pulseOut = roundToFloat<L>(2.0 * (mainSaw - periodLookup<L>(saw, sawMap, period1, s.phase1 + 0.5))); break;
        case 2: pulseOut = roundToFloat<L>(2.0 * (mainSaw - periodLookup<L>(saw, sawMap, period1, s.phase1 + 0.75))); break;
        case 3: {
            const R b = noteLookup<L>(tables.noteSaw, note1, s.phase1 + 1.0 + 0.49 * pwm);
            pulseOut = roundToFloat<L>(1.5 * (noteRamp - b));
            break;
        }
        default: break;
    }

    R subOut = zero;
    if (dco.levelSub > 0.0) {
        const auto sawPair = [&](R period, R phase, double shift, double gain) {
            const R a = periodLookup<L>(saw, sawMap, period, phase);
            const R b = periodLookup<L>(saw, sawMap, period, phase + shift);
            return roundToFloat<L>(gain * (a - b));
        };
        switch (dco.subMode) {
            case 0: subOut = sawPair(periodHalf, s.phaseHalf, 0.5, 2.0); break;
            case 1: subOut = sawPair(periodHalf, s.phaseHalf, 0.75, 2.5); break;
            case 2: {
                const R qHalf = periodLookup<L>(square, squareMap, periodHalf, s.phaseHalf);
                subOut = roundToFloat<L>(1.5 * ((doubleSquare + 0.5) * (2.0 * qHalf + 1.0) - 1.0));
                break;
            }
            case 3: {
                const typename L::Index bandHalf = bandOfFrequency<L>(maps, pi * dco.sampleRate / 2.0);
                subOut = roundToFloat<L>(2.0 * noteLookup<L>(tables.subMode3, noteOffset<L>(tables.subMode3, bandHalf), s.phaseHalf));
                break;
            }
            case 4: subOut = sawPair(periodQuarter, s.phaseQuarter, 0.5, 2.0); break;
            case 5: subOut = sawPair(periodQuarter, s.phaseQuarter, 0.75, 2.0); break;
            default: break;
        }
    }

    s.noiseState = (s.noiseState * 1103515245u + 12345u) & 0xFFFFFFFFu;
    const typename L::Bits n = s.noiseState & 0x7FFFu;
    const R noise = 2.0 * __builtin_convertvector(__builtin_convertvector(n, typename L::Index), R) / 32767.0 - 1.0;

    c.oscillator = roundToFloat<L>(0.1 * (1.5 * sawOut + pulseOut + 1.5 * subOut * dco.levelSub +
                                          2.0 * noise * dco.levelNoise));
    s.pwmLfoPhase = wrap<L>(s.pwmLfoPhase + u.lfo.pwmLfoIncrement);

    // 10: VCF envelope term.
    const R level = s.envLevel;
    R envVcf = zero;
    switch (env.vcfMode) {
        case 0: envVcf = level; break;
        case 1: envVcf = -level; break;
        case 2: envVcf = level * s.velocity; break;
        case 3: envVcf = s.velocity; break;
        default: break;
    }
    c.envVcf = envVcf;

    // 11: VCA term, gain smoothing and the deactivation test.
    R envVca = zero;
    switch (env.vcaMode) {
        case 0: envVca = level; break;
        case 1: envVca = s.gate; break;
        case 2: envVca = level * s.velocity; break;
        case 3: envVca = s.velocity * s.gate; break;
        default: break;
    }
    R a = envVca < 0.0 ? zero : (envVca > 1.0 ? splat<L>(1.0) : envVca);
    if (u.vca.aftertouchEnabled) {
        a = a + u.vca.aftertouchTerm;
    } else {
        const R m = u.vca.tremoloDepth * lfo;
        a = (a + 0.5 * m) * (1.0 + m);
    }
    c.gain = track<L>(s.ampValue, s.ampOffset, a, 0.01);
    const typename L::Wide silent = (c.gain < kSilentGain) & (s.envStage >= 4.0) & (s.gate == 0.0);
    s.active = silent ? zero : s.active;

    // 12: envelope stage step, every stage worked out and the lane's own taken.
    const R stage = s.envStage;
    const R attacked = roundToFloat<L>(level + s.cAttack);
    const double peakLevel = 1.25 * env.envl1;
    const typename L::Wide overPeak = attacked > peakLevel;
    const R attackLevel = overPeak ? splat<L>(static_cast<float>(peakLevel)) : attacked;
    const R attackStage = overPeak ? splat<L>(2.0) : splat<L>(1.0);
    R towardsLevel;
    typename L::Wide reached;
    if (env.envl1 >= env.envl2) {
        towardsLevel = roundToFloat<L>(level - s.cFall);
        reached = towardsLevel < static_cast<double>(env.envl2);
    } else {
        towardsLevel = roundToFloat<L>(level + s.cRise);
        reached = towardsLevel > static_cast<double>(env.envl2);
    }
    towardsLevel = reached ? splat<L>(env.envl2) : towardsLevel;
    const R towardsStage = reached ? splat<L>(4.0) : splat<L>(3.0);
    const R sustained = roundToFloat<L>((level + (static_cast<double>(env.envl3) + s.denormalOffset - level) * s.cSustain) - 1e-7);
    const R released = roundToFloat<L>((level + (s.denormalOffset - level) * s.cRelease) - 1e-7);
    R nextLevel = stage == 1.0 ? attackLevel
                : stage == 3.0 ? towardsLevel
                : stage == 4.0 ? sustained
                : stage == 5.0 ? released
                : level;
    s.envLevel = nextLevel < 0.0 ? zero : nextLevel;
    s.envStage = stage == 0.0 ? splat<L>(1.0)
               : stage == 1.0 ? attackStage
               : stage == 2.0 ? splat<L>(3.0)
               : stage == 3.0 ? towardsStage
               : stage;

    // 14.
    s.denormalOffset = -s.denormalOffset;
    return c;
}

// Steps 8 to 11 and 13 (Voice::audioFrame).
template <class L>
[[gnu::always_inline]] inline Real<L> audioFrame(GroupState<L>& s, const FrameControl<L>& c,
                                                 const Voice::SegmentValues& u, double vcfScale,
                                                 double curveValue) noexcept {
    using R = Real<L>;
    R x = c.oscillator;

    // 8: high-pass stage.
    switch (u.highPass.mode) {
        case hpf::bassBoost: {
            const double f = u.highPass.bassBoost.f;
            const double q = u.highPass.bassBoost.q;
            const R xi = roundToFloat<L>(x + s.boostOffset);
            s.boostHigh = xi - q * s.boostBand - s.boostLow;
            s.boostBand = s.boostBand + f * s.boostHigh + s.boostOffset;
            s.boostLow = s.boostLow + f * s.boostBand + s.boostOffset;
            s.boostHigh = xi - q * s.boostBand - s.boostLow;
            s.boostBand = s.boostBand + f * s.boostHigh;
            s.boostLow = s.boostLow + f * s.boostBand;
            const R low = roundToFloat<L>(s.boostLow);
            s.boostOffset = -s.boostOffset;
            x = roundToFloat<L>(x + 4.0 * low);
            break;
        }
        case hpf::onePoleLow:
        case hpf::onePoleHigh: {
            const R lowPart = track<L>(s.hpfValue, s.hpfOffset, x, u.highPass.onePoleCoefficient);
            x = roundToFloat<L>(x - lowPart);
            break;
        }
        default: break;
    }

    // 9: pre-filter DC tracker and drive.
    const R dc = track<L>(s.preDcValue, s.preDcOffset, x, u.highPass.preFilterCoefficient);
    x = roundToFloat<L>(roundToFloat<L>(x - dc) * u.highPass.drive);

    // 10: cutoff and VCF.
    const VcfSegment& v = u.vcf;
    R a = splat<L>(curveValue - 0.14);
    a = a + v.selfModDepth * x;
    a = a + v.envDepth * c.envVcf;
    a = a + 0.25 * c.lfo * v.lfoDepthSquared;
    if (v.aftertouchEnabled) {
        a = a + v.aftertouchTerm;
    } else {
        a = a + 0.25 * c.lfo * v.modWheel * v.afterDepth;
    }
    const R target = a * s.vcfKeyFollow;
    const R smoothed = track<L>(s.cutoffValue, s.cutoffOffset, target, 0.5);
    R gc = roundToFloat<L>(smoothed);
    gc = gc < static_cast<double>(0.001f) ? splat<L>(static_cast<double>(0.001f)) : (gc > 1.0 ? splat<L>(1.0) : gc);
    const R squared = gc * gc;
    const R gc4 = roundToFloat<L>(squared * squared);
    s.vcfG = roundToFloat<L>(gc4 * vcfScale);

    const VcfResonance& k = v.resonance;
    const R g = s.vcfG;
    const R gg = g * g;
    const R t = gg > 0.5 ? splat<L>(0.5) : gg;
    const R xi = roundToFloat<L>(k.inputGain * x + k.r * x);
    const R f14 = 1.4 * g;
    const R f = f14 < 0.001 ? splat<L>(0.001) : (f14 > 1.1 ? splat<L>(1.1) : f14);
    const double q = k.q;
    s.vcfHigh = xi - q * s.vcfBand - s.vcfLow + s.vcfOffset;
    s.vcfBand = s.vcfBand + f * s.vcfHigh + s.vcfOffset;
    s.vcfLow = s.vcfLow + f * s.vcfBand + s.vcfOffset;
    const R x2 = roundToFloat<L>(k.oneMinusR * s.vcfLow);
    s.vcfHigh = x2 - q * s.vcfBand - s.vcfLow + s.vcfOffset;
    s.vcfBand = s.vcfBand + f * s.vcfHigh + s.vcfOffset;
    s.vcfLow = s.vcfLow + f * s.vcfBand + s.vcfOffset;
    const R filtered = roundToFloat<L>(s.vcfLow);
    s.vcfLow = saturate<L>(s.vcfLow);
    s.vcfBand = saturate<L>(s.vcfBand);
    s.vcfOffset = -s.vcfOffset;
    R y = roundToFloat<L>(filtered * (t + 2.5 * (1.0 - t)));

    // 11: gain.
    const R gain = c.gain < 0.0 ? splat<L>(0.0) : (c.gain > 2.0 ? splat<L>(2.0) : c.gain);
    y = roundToFloat<L>(gain * y);

    // 13: output DC tracker and scaling.
    const R outDc = track<L>(s.outDcValue, s.outDcOffset, y, 0.0005);
    return roundToFloat<L>(roundToFloat<L>(y - outDc) * 0.2);
}

// The whole job: the groups' control parts for a chunk of frames, then their audio parts
// frame by frame with the groups side by side (their filter recurrences overlap in the
// processor), then the lanes' outputs added into the channels in lane order.
template <class L>
void renderJob(const LaneJob& job) noexcept {
    constexpr int W = L::kWidth;
    constexpr int kMaxGroups = kVoiceLanes / W;
    VoiceLanes& lanes = *job.lanes;
    const int32_t groups = (lanes.count + W - 1) / W;
    const Voice::SegmentValues& u = *job.segment;

    alignas(64) GroupState<L> state[kMaxGroups];
    for (int32_t g = 0; g < groups; ++g) loadGroup<L>(state[g], lanes, g * W);

    alignas(64) FrameControl<L> control[kMaxGroups][kChunkFrames];
    alignas(64) float out[kVoiceLanes][kChunkFrames];
    for (int32_t start = 0; start < job.frames; start += kChunkFrames) {
        const int32_t count = std::min(kChunkFrames, job.frames - start);
        for (int32_t g = 0; g < groups; ++g) {
            GroupState<L> group = state[g];  // a local copy the compiler may keep in registers
            for (int32_t i = 0; i < count; ++i) control[g][i] = controlFrame<L>(group, u, *job.tables, *job.bandMaps);
            state[g] = group;
        }
        for (int32_t i = 0; i < count; ++i) {
            const double curve = static_cast<double>(job.cutoffCurve[start + i]);
            for (int32_t g = 0; g < groups; ++g) {
                const Real<L> o = audioFrame<L>(state[g], control[g][i], u, job.vcfScale, curve);
                for (int l = 0; l < W; ++l) out[g * W + l][i] = static_cast<float>(o[l]);
            }
        }
        for (int32_t i = 0; i < count; ++i) {
            for (int32_t lane = 0; lane < lanes.count; ++lane) {
                job.left[start + i] += out[lane][i];
                job.right[start + i] += out[lane][i];
            }
        }
    }
    for (int32_t g = 0; g < groups; ++g) storeGroup<L>(state[g], lanes, g * W);
}

}  // namespace lanekernel
