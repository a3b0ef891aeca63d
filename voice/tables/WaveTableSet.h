// One family of band-limited single-cycle tables and the map that picks a table from a
// period (samples) or a frequency (Hz). Read-only data shared by every voice.
#pragma once

#include <cstdint>

// Period sets: 129 tables; table 0 has 511 samples at offset 0, table b >= 1 has 512
// samples starting at sample 512·b − 1.
inline constexpr int32_t kPeriodTableCount = 129;
inline constexpr int32_t kPeriodTableSize = 512;
inline constexpr int32_t kPeriodTable0Size = 511;
inline constexpr int32_t kPeriodSampleCount = kPeriodTable0Size + (kPeriodTableCount - 1) * kPeriodTableSize;

// Note sets: 128 tables of 2048 samples, table n at sample 2048·n.
inline constexpr int32_t kNoteTableCount = 128;
inline constexpr int32_t kNoteTableSize = 2048;
inline constexpr int32_t kNoteSampleCount = kNoteTableCount * kNoteTableSize;

struct WaveTableSet {
    const uint8_t* bandMap = nullptr;  // `count` entries: period (samples) or frequency (Hz) -> table
    const int32_t* sizes = nullptr;    // samples per table
    const int32_t* offsets = nullptr;  // first sample of each table in `samples`
    const float* samples = nullptr;    // all tables, one after the other
    int32_t count = 22050;             // number of bandMap entries
    int32_t tableCount = 0;
};
