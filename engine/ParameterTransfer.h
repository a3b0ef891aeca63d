// The parameter transfer: once per segment, every parameter the sound uses is read from the
// plug-in's values, converted (switches to whole positions, smoothed knobs) and written into
// the engine's parameter copy. Audio thread.
#pragma once

#include "engine/ParameterValues.h"
#include "voice/ValueSmoother.h"

// The four smoothers of the transfer. Never reset, so after a patch change `dcopwm` and
// `vcalevel` glide to their new values over the following segments.
struct TransferSmoothers {
    ValueSmoother pwm;
    ValueSmoother vcaLevel;
    ValueSmoother cutoff;
    ValueSmoother keyFollow;
};

// What the engine takes of a stored value: stored values stay as they came (files and chunks
// round-trip them), but every consumer was written for 0..1, so the engine holds each value
// to that range when it takes it. Below 0, and anything that is not a number, gives 0.
inline float heldToUnit(float value) noexcept {
    if (!(value >= 0.0f)) return 0.0f;
    return value > 1.0f ? 1.0f : value;
}

// A multi-position switch reaches the engine as its panel position: v × max rounded to single
// precision, truncated toward zero, held in a float. Between two positions it falls to the
// lower one.
float switchPosition(float value, int max) noexcept;

// Puts back a smoother whose state is not a finite number (from any cause) at `target`, so
// that it cannot poison every later segment. True when it had to.
bool healSmoother(ValueSmoother& s, float target) noexcept;

// Writes every transferred slot of `copy` except `chordmemory` and `chordmode`, which the
// segment writes after its chord-mode check. `portatime`, `portamode`, `monopoly` and the
// volume act on engine state instead and are left alone here.
// Values are held to 0..1 as they are taken (heldToUnit).
void transferParameters(const ParameterValues& values, TransferSmoothers& smoothers, float* copy) noexcept;

// Heals the four transfer smoothers (healSmoother) at the values they are heading for; once per
// segment, before the transfer. True when one of them had to be put back.
bool healTransferSmoothers(const ParameterValues& values, TransferSmoothers& smoothers) noexcept;
