// Note frequencies of MIDI notes 0..127 in Hz, as a clock-divided oscillator plays them.
// Built once per process at first use; read by the voice when a note starts (audio thread).
#pragma once

#include <array>
#include <cstdint>

// 128 note frequencies on whole dividers of a 4 MHz clock:
// 4e6 / round(4e6 / (440·2^((n−69)/12))). Up to about 1.4 cents off equal temperament
// at the top (note 69 plays 439.995605 Hz, not 440).
const std::array<double, 128>& noteFrequencyTable();

// The table entry for `note`; 440 Hz for any note outside 0..127.
double noteFrequency(int32_t note) noexcept;
