// How many harmonics each wave table holds and how the top ones fade out. Used by the wave
// table builder once per process, before any audio.
#pragma once

#include <cstdint>

// Harmonics of period table `table` (0..128): those below the Nyquist frequency at the
// longest period the table serves (table 127 serves periods 4..7 and holds harmonics 1..3;
// table 128 a sine), and no more than the table's 511 or 512 samples can hold.
int32_t periodTableHarmonics(int32_t table) noexcept;

// Harmonics of note table `note` (0..127): those below 22050 Hz at the note's equal-tempered
// frequency, and no more than the 2048-sample table can hold (1023). Note 127 is a sine.
int32_t noteTableHarmonics(int32_t note) noexcept;

// Gain of harmonic `harmonic` (1..harmonicCount) in a table holding `harmonicCount`.
//
// A raised-cosine fade over the top eighth of the harmonics (at least the top one, never
// the fundamental): w = ½·(1 + cos(π·(h − H + K) / (K + 1))) for the K top harmonics, 1 below.
// It would reach 0 at harmonic H + 1, so the spectrum ends smoothly instead of being cut off:
// the ringing next to each jump (Gibbs) drops from about 9 % to about 2.5 % of the jump,
// and the top harmonics, which alias first when the pitch moves toward the short end of a
// band, are the weakest. The price is a gentle roll-off in the top eighth of each band
// (for most notes above 18 kHz), where little is heard. The top harmonic of a small table
// gets half its gain: table 127 holds harmonics 1 and 2 and half of the third.
double taperWeight(int32_t harmonic, int32_t harmonicCount) noexcept;
