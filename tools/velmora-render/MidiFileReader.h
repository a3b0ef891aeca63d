// Reads the channel messages of a Standard MIDI File with their times in seconds (libsmf
// applies the file's tempo map). Used on the main thread before rendering.
#pragma once

#include <string>
#include <vector>

#include "TimedMessage.h"

struct MidiFileContents {
    std::vector<TimedMessage> messages;  // every track merged, in time order
    double lengthSeconds = 0.0;          // the file's length: its last event, end-of-track included
    size_t skippedEvents = 0;            // system exclusive, meta and system messages
    std::vector<std::string> warnings;   // what libsmf found odd but could read past
};

// False with a reason when the file cannot be read or is not a MIDI file.
bool readMidiFile(const std::string& path, MidiFileContents& contents, std::string& error);
