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
// A raised-cosine fade over the top eighth of the harmonics (at least the top one, never the
// fundamental): w = ½·(1 + cos(π·(h − H + K) / (K + 1))) for the K top harmonics, 1 below;
// it would reach 0 at harmonic H + 1, so the spectrum ends smoothly instead of at a cliff.
//
// Why: each table serves a range of pitches (a semitone for a note table, four samples of
// period for a period table), and toward the top of that range its highest harmonics cross
// the Nyquist frequency. In a note band those are the top 6 % of the harmonics; the fade
// holds them below half gain, the very top ones near zero, and what still folds back lands
// above 20 kHz. Below the fade the spectrum is untouched, so the tone keeps its brightness.
// A small table's top harmonic gets half its gain: table 127 of the period sets holds
// harmonics 1 and 2 and half of the third.
//
// What it does not do is remove the ringing beside each jump: any flat pass band keeps it,
// and only a window over the whole band (half gain at mid-band) would. It stays at about
// 8.7 % of the jump (the period saw ±0.5 peaks near 0.585), and the note tables' peak
// normalisation includes it.
double taperWeight(int32_t harmonic, int32_t harmonicCount) noexcept;
