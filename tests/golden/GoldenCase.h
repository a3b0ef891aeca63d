// The reference renders: short, fixed performances through the built module that together
// reach every oscillator mode, the play modes, portamento, chord memory, high resonance, the
// high-pass settings, controllers, three sample rates and odd block sizes. Constant data,
// built on the test thread.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/MidiEvent.h"

// A parameter change sent before the block that contains `frame`, as host automation is.
struct GoldenAutomation {
    int64_t frame = 0;
    int index = 0;
    float value = 0.0f;  // normalised
};

struct GoldenCase {
    std::string name;
    double sampleRateHz = 44100.0;
    int32_t blockFrames = 512;
    int64_t frames = 0;
    // Sent after every parameter has been set to its table default, before resume.
    std::vector<std::pair<int, float>> settings;
    std::vector<TimedMidiEvent> events;
    std::vector<GoldenAutomation> automation;
};

const std::vector<GoldenCase>& goldenCases();
