// The rules that choose a wave table from a period or a frequency. Used by the wave table
// builder once per process, before any audio.
#pragma once

#include <cstdint>

// Both maps cover indices 0..22049: every period of interest, and every frequency below
// the Nyquist frequency of 44.1 kHz.
inline constexpr int32_t kBandMapSize = 22050;

// Period tables: table 128 for periods 0..3 samples, one table less every 4 samples
// (4..7 -> 127, ..., 508..510 -> 1), and the full-band table 0 from 511 samples on.
uint8_t periodBand(int32_t periodSamples) noexcept;

// Note tables: the highest MIDI note whose equal-tempered frequency does not exceed
// frequencyHz + 1, limited to 0..127. The index is a frequency truncated to whole Hz, so it
// stands for frequencies in [f, f + 1); that makes the map climb faster than one note per
// semitone below about 24 Hz (8 Hz -> 1, 9 Hz -> 3), and gives 0 below 8 Hz and 127 from
// 12543 Hz up.
uint8_t frequencyBand(int32_t frequencyHz) noexcept;
