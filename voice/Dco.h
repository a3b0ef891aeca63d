// The voice's sound source: main oscillator (six saw modes, four pulse modes), a six-mode
// sub-oscillator at a half or a quarter of the pitch, and white noise, band-limited by wave
// tables chosen per sample from the pitch. Called per frame by Voice::render (audio thread).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "voice/DcTracker.h"
#include "voice/Exp2.h"
#include "voice/SwitchPosition.h"
#include "voice/tables/WaveTableLookup.h"
#include "voice/tables/WaveTables.h"

// Smoothed dcopwm, held in single precision.
struct PwmSmoother {
    float value = 0.0f;
    float offset = 1e-5f;
};

// Persistent oscillator state. The four phases run freely unless retrigdco restarts them; the
// noise generator and the PWM smoother are never reset.
struct Dco {
    double phaseIncrement = 0.5;   // main oscillator, cycles per sample, at most 0.5
    double phaseIncrement2 = 0.5;  // twice that, at most 0.5: band choice of saw mode 3
    double phase1 = 0.0;           // main
    double phase2 = 0.0;           // double rate
    double phaseHalf = 0.0;        // one octave down
    double phaseQuarter = 0.0;     // two octaves down
    double increment1 = 0.5;
    double increment2 = 0.5;
    double incrementHalf = 0.5;
    double incrementQuarter = 0.5;
    double period1 = 1.0;  // samples: 1 / increment
    double period2 = 1.0;
    double periodHalf = 1.0;
    double periodQuarter = 1.0;
    PwmSmoother pwmSmoother;
    DcTracker sawDcTracker;  // removes the DC that the pulse width gives saw mode 3
    uint32_t noiseState = 0x07E077B7u;

    // Remembered results. The pitch exponent and the increment often hold for many frames
    // (no envelope or LFO on the pitch, no glide); what follows from them is then taken
    // from here instead of being computed again. NaN keys match nothing.
    double powerOf = std::numeric_limits<double>::quiet_NaN();  // the last pitch exponent
    double power = 1.0;                                           // 2 to that power
    double derivedOf = std::numeric_limits<double>::quiet_NaN();  // phaseIncrement of the fields below
    double derivedOf2 = std::numeric_limits<double>::quiet_NaN(); // and phaseIncrement2
    double derivedRate = std::numeric_limits<double>::quiet_NaN();  // and the sample rate
    int32_t band1 = 0;     // note table of the main oscillator's frequency
    int32_t band2 = 0;     // of the double-rate oscillator (saw mode 3)
    int32_t bandHalf = 0;  // of the half-rate oscillator (sub mode 3)
};

// Values of one segment.
struct DcoSegment {
    int32_t sawMode = 0;
    int32_t pulseMode = 0;
    int32_t subMode = 0;
    double levelSub = 0.0;    // dcosublevel / 3
    double levelNoise = 0.0;  // dconoiselevel / 3
    double rangeOffset = 0.0; // octaves: 1 − dcorange (range 1 plays the note's own octave)
    double bendOctaves = 0.0; // (pitchBend − 0.5) × 2 × benderrange / 12
    bool vibratoMode = false; // aftertouch enabled: the mod wheel gives a fixed vibrato
    double lfoDepth = 0.0;    // dcolfo
    double afterDepth = 0.0;  // dcoafterdepth
    double modWheel = 0.0;
    double aftertouch = 0.0;
    float dcopwm = 0.0f;
    bool pwmLfoOn = false;          // dcopwmrate > 0
    double glideCoefficient = 1.0;  // 1 at portamento time 0, toward 0 for long times
    double sampleRate = 44100.0;
    // Look-ups that more than one of the segment's waves may read, taken once per frame.
    bool readsMainSaw = false;       // S(period1, φ1)
    bool readsNoteRamp = false;      // N(band1, φ1 + 0.5)
    bool readsDoubleSquare = false;  // Q(period2, φ2)
};

DcoSegment prepareDco(const float* params, double pitchBend, double modWheel, double aftertouch,
                      double portamentoTime, double sampleRate) noexcept;

// Step 1: the PWM smoother, in single precision.
inline float pwmFrame(Dco& dco, float dcopwm) noexcept {
    PwmSmoother& s = dco.pwmSmoother;
    const float target = s.offset + dcopwm;
    s.value = s.value + (target - s.value) * 0.005f;
    s.offset = -s.offset;
    return s.value;
}

// Step 4: frequency and note glide toward their targets in the frequency domain.
inline void glideFrame(double& frequency, double targetFrequency, double& currentNote,
                       double targetNote, double coefficient, double denormalOffset) noexcept {
    frequency = frequency + (targetFrequency + denormalOffset - frequency) * coefficient;
    currentNote = currentNote + (targetNote + denormalOffset - currentNote) * coefficient;
}

// Step 5: the pitch exponent in octaves, then the phase increments.
inline double pitchOctaves(const DcoSegment& seg, double envDco, double lfo) noexcept {
    double vibrato;
    if (seg.vibratoMode) {
        vibrato = lfo * seg.modWheel / 12.0 + seg.afterDepth * seg.aftertouch * lfo * 2.0 / 12.0;
    } else {
        vibrato = lfo * seg.afterDepth * seg.modWheel * 2.0 / 12.0;
    }
    return seg.bendOctaves + 2.5 * envDco + lfo * seg.lfoDepth * 3.0 / 12.0 + vibrato +
           seg.rangeOffset;
}

inline void setPitch(Dco& dco, double octaves, double frequency, double sampleRate) noexcept {
    if (!(octaves == dco.powerOf)) {
        dco.power = exp2Of(octaves);
        dco.powerOf = octaves;
    }
    const double increment = dco.power * frequency / sampleRate;
    dco.phaseIncrement = std::min(increment, 0.5);
    dco.phaseIncrement2 = std::min(2.0 * increment, 0.5);
}

// Step 6: the PWM LFO scales the pulse width between 0 and its smoothed value. The product
// is not rounded: it feeds only double arithmetic.
inline double shapePwm(const DcoSegment& seg, float pwm, double pwmLfoTriangle) noexcept {
    if (!seg.pwmLfoOn) return pwm;
    return pwm * 0.5 * (1.0 + pwmLfoTriangle);
}

// Step 7: increments, phase advance, the three wave sources, noise and the mix.
float oscillatorFrame(Dco& dco, const DcoSegment& seg, const WaveTables& tables,
                      double pwm) noexcept;
