// Plain file access for patch files, sysex dumps and settings files: bounded reads into
// memory (the parsers then work on the bytes) and a replacing write that never leaves a
// half-written target. UI or host thread, never the audio thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

enum class FileReadStatus {
    ok,
    cannotOpen,  // missing, unreadable, a folder, or a read error
    tooLarge,    // longer than the caller's limit; nothing is returned
};

// Reads the whole file when it holds at most `maxBytes` bytes.
FileReadStatus readWholeFile(const char* path, size_t maxBytes, std::vector<uint8_t>& out);

// Reads the first bytes of a file, up to out.size(). False when the file cannot be opened or
// read; `bytesRead` then is 0. A shorter file gives fewer bytes and true.
bool readFilePrefix(const char* path, std::span<uint8_t> out, size_t& bytesRead);

// Writes `bytes` to a new file in the target's folder and renames it over `path`, so the old
// file stays whole unless the new one was written completely. False on any failure; the
// temporary file is then removed.
bool replaceFileContents(const char* path, std::span<const uint8_t> bytes);
