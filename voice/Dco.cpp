// Per-segment DCO values and the per-frame oscillator step. Audio thread.
#include "voice/Dco.h"

#include "params/ParamIndex.h"

DcoSegment prepareDco(const float* params, double pitchBend, double modWheel, double aftertouch,
                      double portamentoTime, double sampleRate) noexcept {
    DcoSegment seg;
    seg.sawMode = switchPosition(params[param::dcosaw]);
    seg.pulseMode = switchPosition(params[param::dcopulse]);
    seg.subMode = switchPosition(params[param::dcosub]);
    seg.levelSub = static_cast<double>(params[param::dcosublevel]) / 3.0;
    seg.levelNoise = static_cast<double>(params[param::dconoiselevel]) / 3.0;
    seg.rangeOffset = 1.0 - static_cast<double>(params[param::dcorange]);
    seg.bendOctaves =
        (pitchBend - 0.5) * 2.0 * static_cast<double>(params[param::benderrange]) / 12.0;
    seg.vibratoMode = params[param::aftertouchenabled] > 0.0f;
    seg.lfoDepth = params[param::dcolfo];
    seg.afterDepth = params[param::dcoafterdepth];
    seg.modWheel = modWheel;
    seg.aftertouch = aftertouch;
    seg.dcopwm = params[param::dcopwm];
    seg.pwmLfoOn = params[param::dcopwmrate] > 0.0f;
    // 10 / (time × 0.0227 × rate + 10): one sample at time 0, about 0.29 s at time 127.
    seg.glideCoefficient = 10.0 / (portamentoTime * 0.0227 * sampleRate + 10.0);
    seg.sampleRate = sampleRate;
    const bool subOn = seg.levelSub > 0.0;
    seg.readsMainSaw = seg.sawMode == 1 || seg.sawMode == 2 || seg.pulseMode == 1 || seg.pulseMode == 2;
    seg.readsNoteRamp = seg.sawMode == 3 || seg.pulseMode == 3;
    seg.readsDoubleSquare = seg.sawMode == 2 || (subOn && seg.subMode == 2);
    return seg;
}

namespace {

// The band maps hold one entry per integer period or Hz, 0..22049.
constexpr int32_t kLastMapIndex = 22049;

inline float periodLookup(const WaveTableSet& set, double period, double phase) noexcept {
    return lookupByPeriod(set, truncatedIndex(period, kLastMapIndex), static_cast<float>(phase));
}

inline float noteLookup(const WaveTableSet& set, int32_t band, double phase) noexcept {
    return lookupByNote(set, band, static_cast<float>(phase));
}

inline int32_t bandOfFrequency(const WaveTables& tables, double frequencyHz) noexcept {
    return bandByFrequency(tables.noteSaw, truncatedIndex(frequencyHz, kLastMapIndex));
}

// Differences of two look-ups are taken in double precision, like all arithmetic between the
// single-precision rounding points.
inline double difference(float a, float b) noexcept {
    return static_cast<double>(a) - static_cast<double>(b);
}

// The fraction of phase + increment. Phases stay below 1 and increments at most 0.5, so the
// sum is below 2 and its whole part is 0 or 1: subtracting that is the same operation floor
// would end in. Anything else (zero, NaN, a damaged phase) takes floor itself.
inline double advancePhase(double phase, double increment) noexcept {
    const double next = phase + increment;
    if (next > 0.0 && next < 2.0) return next - (next >= 1.0 ? 1.0 : 0.0);
    return next - std::floor(next);
}

// Increments of the four oscillators, their periods and the note bands of the main, double
// and half rates, which follow from phaseIncrement, phaseIncrement2 and the sample rate.
// The half and quarter rates' periods are the main period times 2 and 4 and the double
// rate's is half of it: exact scalings of the one quotient, equal to their own divisions
// while the increment is a normal number of at most 0.5.
void deriveFromIncrement(Dco& dco, const DcoSegment& seg, const WaveTables& tables) noexcept {
    dco.increment1 = std::min(dco.phaseIncrement, 0.5);
    dco.increment2 = std::min(2.0 * dco.phaseIncrement, 0.5);
    dco.incrementHalf = std::min(0.5 * dco.phaseIncrement, 0.5);
    dco.incrementQuarter = std::min(0.25 * dco.phaseIncrement, 0.5);
    if (dco.phaseIncrement >= 0x1p-1000 && dco.phaseIncrement <= 0.5) {
        dco.period1 = 1.0 / dco.increment1;
        dco.period2 = dco.increment2 == 0.5 ? 2.0 : 0.5 * dco.period1;
        dco.periodHalf = 2.0 * dco.period1;
        dco.periodQuarter = 4.0 * dco.period1;
    } else {
        dco.period1 = 1.0 / dco.increment1;
        dco.period2 = 1.0 / dco.increment2;
        dco.periodHalf = 1.0 / dco.incrementHalf;
        dco.periodQuarter = 1.0 / dco.incrementQuarter;
    }
    dco.band1 = bandOfFrequency(tables, dco.phaseIncrement * seg.sampleRate);
    dco.band2 = bandOfFrequency(tables, dco.phaseIncrement2 * seg.sampleRate);
    dco.bandHalf = bandOfFrequency(tables, dco.phaseIncrement * seg.sampleRate / 2.0);
    dco.derivedOf = dco.phaseIncrement;
    dco.derivedOf2 = dco.phaseIncrement2;
    dco.derivedRate = seg.sampleRate;
}

// The look-ups that several waves read: done once per frame for all of them, and only when
// a wave of the segment reads them.
struct SharedLookups {
    float mainSaw = 0.0f;       // S(period1, φ1): saw modes 1, 2 and pulse modes 1, 2
    float noteRamp = 0.0f;      // N(band1, φ1 + 0.5): saw mode 3 and pulse mode 3
    float doubleSquare = 0.0f;  // Q(period2, φ2): saw mode 2 and sub mode 2
};

inline SharedLookups sharedLookups(const Dco& dco, const DcoSegment& seg, const WaveTables& tables) noexcept {
    SharedLookups l;
    if (seg.readsMainSaw) l.mainSaw = periodLookup(tables.periodSaw, dco.period1, dco.phase1);
    if (seg.readsNoteRamp) l.noteRamp = noteLookup(tables.noteSaw, dco.band1, dco.phase1 + 0.5);
    if (seg.readsDoubleSquare) l.doubleSquare = periodLookup(tables.periodSquare, dco.period2, dco.phase2);
    return l;
}

float sawWave(Dco& dco, const DcoSegment& seg, const WaveTables& tables, int32_t band1,
              double pwm, const SharedLookups& shared) noexcept {
    switch (seg.sawMode) {
        case 1:
            return static_cast<float>(2.0 * shared.mainSaw);
        case 2: {
            // The sawtooth switched on and off by a square at twice the pitch.
            const double a = 2.0 * shared.mainSaw + 1.0;
            const float q = shared.doubleSquare;
            return static_cast<float>(1.5 * ((q + 0.5) * a - 1.0));
        }
        case 3: {
            // A sawtooth times a pulse at twice the pitch whose width follows pwm, the pulse
            // made from two sawtooth look-ups.
            const float ramp = shared.noteRamp;
            const int32_t band2 = dco.band2;
            const double w = 0.99 * pwm;
            const float n1 = noteLookup(tables.noteSaw, band2, dco.phase2);
            const float n2 = noteLookup(tables.noteSaw, band2, dco.phase2 + 1.0 - w);
            const double pulse = 0.5 * difference(n1, n2) + (1.0 - w);
            const double y = 1.5 * (pulse * (ramp + 1.0) - 1.0) + pwm;
            const double dc = track(dco.sawDcTracker, y, 0.001);
            return static_cast<float>(y - dc);
        }
        case 4:
            return static_cast<float>(2.0 * noteLookup(tables.sawMode4, band1, dco.phase1));
        case 5:
            return static_cast<float>(2.0 * noteLookup(tables.sawMode5, band1, dco.phase1));
        default:
            return 0.0f;
    }
}

// Pulses are the difference of two sawtooth look-ups a fraction of a period apart.
float pulseWave(const Dco& dco, const DcoSegment& seg, const WaveTables& tables, int32_t band1,
                double pwm, const SharedLookups& shared) noexcept {
    const WaveTableSet& saw = tables.periodSaw;
    switch (seg.pulseMode) {
        case 1: {  // square, ±1
            const float a = shared.mainSaw;
            const float b = periodLookup(saw, dco.period1, dco.phase1 + 0.5);
            return static_cast<float>(2.0 * difference(a, b));
        }
        case 2: {  // narrow pulse
            const float a = shared.mainSaw;
            const float b = periodLookup(saw, dco.period1, dco.phase1 + 0.75);
            return static_cast<float>(2.0 * difference(a, b));
        }
        case 3: {  // 50 % at pwm 0; the ramps move apart until the pulse is 1 % wide at pwm 1
            const float a = shared.noteRamp;
            const float b = noteLookup(tables.noteSaw, band1, dco.phase1 + 1.0 + 0.49 * pwm);
            return static_cast<float>(1.5 * difference(a, b));
        }
        default:
            return 0.0f;
    }
}

// Square or pulse of `gain` from two sawtooth look-ups `shift` of a period apart.
inline float sawPair(const WaveTableSet& saw, double period, double phase, double shift,
                     double gain) noexcept {
    const float a = periodLookup(saw, period, phase);
    const float b = periodLookup(saw, period, phase + shift);
    return static_cast<float>(gain * difference(a, b));
}

float subWave(const Dco& dco, const DcoSegment& seg, const WaveTables& tables,
              const SharedLookups& shared) noexcept {
    const WaveTableSet& saw = tables.periodSaw;
    const WaveTableSet& square = tables.periodSquare;
    switch (seg.subMode) {
        case 0:  // square one octave down
            return sawPair(saw, dco.periodHalf, dco.phaseHalf, 0.5, 2.0);
        case 1:  // pulse one octave down, louder than its two-octave partner (mode 5)
            return sawPair(saw, dco.periodHalf, dco.phaseHalf, 0.75, 2.5);
        case 2: {
            const float q2 = shared.doubleSquare;
            const float qHalf = periodLookup(square, dco.periodHalf, dco.phaseHalf);
            return static_cast<float>(1.5 * ((q2 + 0.5) * (2.0 * qHalf + 1.0) - 1.0));
        }
        case 3: {
            const int32_t bandHalf = dco.bandHalf;
            return static_cast<float>(2.0 * noteLookup(tables.subMode3, bandHalf, dco.phaseHalf));
        }
        case 4:  // square two octaves down
            return sawPair(saw, dco.periodQuarter, dco.phaseQuarter, 0.5, 2.0);
        case 5:  // pulse two octaves down
            return sawPair(saw, dco.periodQuarter, dco.phaseQuarter, 0.75, 2.0);
        default:
            return 0.0f;
    }
}

// Linear congruential white noise in −1..1, advanced every frame whatever its level.
inline double noiseSample(Dco& dco) noexcept {
    dco.noiseState = dco.noiseState * 1103515245u + 12345u;
    const uint32_t n = dco.noiseState & 0x7FFFu;
    return 2.0 * static_cast<double>(n) / 32767.0 - 1.0;
}

}  // namespace

float oscillatorFrame(Dco& dco, const DcoSegment& seg, const WaveTables& tables,
                      double pwm) noexcept {
    if (!(dco.phaseIncrement == dco.derivedOf && dco.phaseIncrement2 == dco.derivedOf2 &&
          seg.sampleRate == dco.derivedRate)) {
        deriveFromIncrement(dco, seg, tables);
    }

    dco.phase1 = advancePhase(dco.phase1, dco.increment1);
    dco.phase2 = advancePhase(dco.phase2, dco.increment2);
    dco.phaseHalf = advancePhase(dco.phaseHalf, dco.incrementHalf);
    dco.phaseQuarter = advancePhase(dco.phaseQuarter, dco.incrementQuarter);

    const int32_t band1 = dco.band1;
    const SharedLookups shared = sharedLookups(dco, seg, tables);
    const float saw = sawWave(dco, seg, tables, band1, pwm, shared);
    const float pulse = pulseWave(dco, seg, tables, band1, pwm, shared);
    // At level 0 the sub-oscillator is skipped; its phases still advance above.
    const float sub = seg.levelSub > 0.0 ? subWave(dco, seg, tables, shared) : 0.0f;
    const double noise = noiseSample(dco);

    return static_cast<float>(0.1 * (1.5 * saw + pulse + 1.5 * sub * seg.levelSub +
                                     2.0 * noise * seg.levelNoise));
}
