// One stored MIDI event of a block: its frame offset and its three bytes. The plug-in copies
// the host's events into these records; the engine never sees the host's structures.
#pragma once

#include <cstdint>

struct BlockEvent {
    int32_t deltaFrames = 0;
    uint8_t status = 0;  // status byte: type in the high nibble, channel in the low nibble
    uint8_t data1 = 0;
    uint8_t data2 = 0;
};
