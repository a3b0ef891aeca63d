// Reads the channel messages of a Standard MIDI File (formats 0 and 1) with their times in
// seconds through the file's tempo map. A user's file may be damaged in any way: every byte
// is bounds-checked and every fault is reported as text, never by aborting. Main thread,
// before rendering.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "TimedMessage.h"

struct MidiFileContents {
    std::vector<TimedMessage> messages;  // every track merged, in time order
    double lengthSeconds = 0.0;          // the file's length: its last event, end-of-track included
    size_t skippedEvents = 0;            // system exclusive and meta events
    std::vector<std::string> warnings;   // oddities read past, such as bytes after the last track
};

// Files above this size are refused before they are read whole.
inline constexpr size_t kMaxMidiFileBytes = 64u * 1024u * 1024u;

// Parses a whole file held in memory. False with the reason (without a file name) when the
// bytes are not a usable Standard MIDI File.
bool parseMidiFile(std::span<const uint8_t> bytes, MidiFileContents& contents, std::string& error);

// Reads `path` ("-" for standard input) and parses it. False with a reason that names the
// file when it cannot be read or parsed.
bool readMidiFile(const std::string& path, MidiFileContents& contents, std::string& error);
