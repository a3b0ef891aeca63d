// MIDI event records that the host hands to a plug-in: one three-byte channel message at a
// frame offset. Built by tools and tests on any thread; copied into VstEvents by VstInstance.
#pragma once

#include <array>
#include <cstdint>

// One message for the next block: `deltaFrames` counts from the block's first frame.
struct MidiEvent {
    int32_t deltaFrames = 0;
    std::array<uint8_t, 3> bytes = {};  // status, data1, data2 (0 for two-byte messages)
};

// One message on a timeline: `frame` counts from the start of the render.
struct TimedMidiEvent {
    int64_t frame = 0;
    std::array<uint8_t, 3> bytes = {};
};

// Note-on with velocity 1..127 and note-off, on MIDI channel 0..15.
inline std::array<uint8_t, 3> noteOnBytes(int channel, int key, int velocity) noexcept {
    return {static_cast<uint8_t>(0x90 | (channel & 0x0F)), static_cast<uint8_t>(key & 0x7F),
            static_cast<uint8_t>(velocity & 0x7F)};
}

inline std::array<uint8_t, 3> noteOffBytes(int channel, int key, int velocity = 0) noexcept {
    return {static_cast<uint8_t>(0x80 | (channel & 0x0F)), static_cast<uint8_t>(key & 0x7F),
            static_cast<uint8_t>(velocity & 0x7F)};
}
