// The band maps of the process-wide wave tables with 32-bit entries, for the lane kernels'
// gather instructions (the maps' own entries are bytes). Built once at the first call, like
// the tables themselves: call it while constructing, never first on the audio thread.
#pragma once

#include <array>
#include <cstdint>

struct WideBandMaps {
    static constexpr int32_t kEntries = 22050;
    std::array<int32_t, kEntries> periodSaw{};     // periodSaw.bandMap
    std::array<int32_t, kEntries> periodSquare{};  // periodSquare.bandMap
    std::array<int32_t, kEntries> frequency{};     // noteSaw.bandMap limited to 127, as bandByFrequency reads it
};

const WideBandMaps& wideBandMaps();
