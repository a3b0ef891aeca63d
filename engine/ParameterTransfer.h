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

// A multi-position switch reaches the engine as its panel position: v × max rounded to single
// precision, truncated toward zero, held in a float. Between two positions it falls to the
// lower one.
float switchPosition(float value, int max) noexcept;

// Writes every transferred slot of `copy` except `chordmemory` and `chordmode`, which the
// segment writes after its chord-mode check. `portatime`, `portamode`, `monopoly` and the
// volume act on engine state instead and are left alone here.
void transferParameters(const ParameterValues& values, TransferSmoothers& smoothers, float* copy) noexcept;
