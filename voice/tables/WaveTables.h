// The six band-limited wave table sets of the DCO. Built once per process at the first call
// (plug-in construction, before any audio), then shared read-only by every voice.
#pragma once

#include "voice/tables/WaveTableSet.h"

struct WaveTables {
    // Indexed by period in samples, 129 tables each: a rising saw ±0.5 (0 at phase 0, the
    // jump at phase ½; harmonic h at 1/(π·h)) and a square ±0.5 (+0.5 in the first half;
    // odd harmonics at 2/(π·h)).
    WaveTableSet periodSaw, periodSquare;
    // Indexed by frequency in Hz, one table per MIDI note, each with mean 0 and peak 0.99:
    // a rising ramp (jump at phase 0), the gated ramps of saw modes 4 and 5, and the chopped
    // square of sub mode 3.
    WaveTableSet noteSaw, sawMode4, sawMode5, subMode3;
};

// Builds the tables on the first call (a few milliseconds, thread-safe) and returns the
// same read-only data ever after. Call it while constructing, never first on the audio thread.
const WaveTables& waveTables();
