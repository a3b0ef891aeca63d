// libFuzzer target: velmora-render's Standard MIDI File reader. A file it accepts gives
// messages in time order with finite times and a channel status each; one it refuses gives
// a reason.
#include <cmath>
#include <string>

#include "MidiFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MidiFileContents contents;
    std::string error;
    if (!parseMidiFile({data, size}, contents, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    double previous = 0.0;
    for (const TimedMessage& m : contents.messages) {
        if (!std::isfinite(m.seconds) || m.seconds < previous) __builtin_trap();
        if (m.bytes[0] < 0x80 || m.bytes[0] >= 0xF0 || m.bytes[1] >= 0x80 || m.bytes[2] >= 0x80) __builtin_trap();
        previous = m.seconds;
    }
    if (!(contents.lengthSeconds >= previous)) __builtin_trap();
    return 0;
}
