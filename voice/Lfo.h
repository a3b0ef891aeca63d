// The voice's two triangle LFOs: the main LFO with its delayed fade-in (pitch, cutoff, level)
// and the PWM LFO (pulse width). Rates are set once per segment; both step once per frame.
// Called by Voice::render (audio thread).
#pragma once

#include <array>
#include <cmath>

// Triangle of a phase in 0..1: 0 at phase 0, +1 at 0.25, −1 at 0.75. A phase that compares as
// none of the ranges (NaN) gives 0.
inline double triangle(double phase) noexcept {
    if (phase < 0.25) return 4.0 * phase;
    if (phase >= 0.25 && phase < 0.75) return 1.0 - 4.0 * (phase - 0.25);
    if (phase >= 0.75) return 4.0 * (phase - 0.75) - 1.0;
    return 0.0;
}

inline double wrapPhase(double phase) noexcept {
    return phase - std::floor(phase);
}

// Main LFO rate from lforate: 0.0167 Hz at 0 to 60.33 Hz at 1; the seventh power gives fine
// control at low rates.
double lfoRateHz(float lforate) noexcept;
// PWM LFO rate from dcopwmrate: 0.0524 Hz to 19.41 Hz.
double pwmLfoRateHz(float dcopwmrate) noexcept;

// Persistent LFO state of a voice. The main LFO's phase is the voice's `lfoPhase`, which the
// engine overwrites with voice 0's phase before every segment, so it lives on the voice.
struct Lfo {
    double lfoDelayRamp = 0.0;  // 0..1 fade-in factor, restarted at every note start
    double pwmLfoPhase = 0.0;   // per voice, never shared
};

// Increments of one segment, in cycles per sample, and the fade-in step per sample.
struct LfoSegment {
    double lfoIncrement = 0.0;
    double pwmLfoIncrement = 0.0;
    double delayStep = 0.0;  // time coefficient of lfodelay, without key follow
};

LfoSegment prepareLfo(const std::array<double, 128>& envTimes, float lforate, float lfodelay,
                      float dcopwmrate, double sampleRate) noexcept;

// The LFO output of this frame (from the phase and ramp as they stand), then the phase and
// the fade-in advance.
inline double lfoFrame(Lfo& lfo, double& lfoPhase, const LfoSegment& seg) noexcept {
    const double out = triangle(lfoPhase) * lfo.lfoDelayRamp;
    lfoPhase = wrapPhase(lfoPhase + seg.lfoIncrement);
    lfo.lfoDelayRamp = lfo.lfoDelayRamp + seg.delayStep;
    if (lfo.lfoDelayRamp > 1.0) lfo.lfoDelayRamp = 1.0;
    return out;
}

// The PWM LFO advances after the oscillators, whatever dcopwmrate is.
inline void advancePwmLfo(Lfo& lfo, const LfoSegment& seg) noexcept {
    lfo.pwmLfoPhase = wrapPhase(lfo.pwmLfoPhase + seg.pwmLfoIncrement);
}
