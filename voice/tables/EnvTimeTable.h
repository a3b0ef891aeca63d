// Segment times of the envelope and the LFO delay, in seconds, indexed 0..127 (index 0 is
// never read). Built once per process at first use; read per segment on the audio thread.
#pragma once

#include <array>

// Straight lines between fixed anchor times, each value rounded to 8 decimal places
// (ties away from zero).
const std::array<double, 128>& envTimeTable();
