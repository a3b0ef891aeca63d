// A MIDI channel message at a time in seconds from the start of the render: what the MIDI
// file reader and the note list produce, before the sample rate turns times into frames.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/MidiEvent.h"

struct TimedMessage {
    double seconds = 0.0;
    std::array<uint8_t, 3> bytes = {};
};

// The frame a message plays on: its time rounded to the nearest sample.
inline std::vector<TimedMidiEvent> toFrames(const std::vector<TimedMessage>& messages, double sampleRateHz) {
    std::vector<TimedMidiEvent> events;
    events.reserve(messages.size());
    for (const TimedMessage& m : messages)
        events.push_back(TimedMidiEvent{static_cast<int64_t>(std::llround(m.seconds * sampleRateHz)), m.bytes});
    return events;
}
