// Reads a patch file. Not an XML parser: a scanner of white-space-separated tokens that looks
// only at "<Value" elements laid out as the writer lays them out. UI or host thread (load
// commands, the default patch at construction, tools).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "patch/PatchValues.h"

// Longest token kept (characters); the rest of a longer run of non-blank characters is
// dropped, so one over-long token still counts as one token.
inline constexpr size_t kMaxTokenLength = 255;
// Patch files are a few kilobytes; a larger file is refused as unreadable.
inline constexpr size_t kMaxPatchFileBytes = 1024 * 1024;

// Scans `text` and stores, for each element whose key names a table row, number / max at the
// row's index. Slots not named keep what `values` held. True when at least one element with
// a property was found, known key or not.
bool readPatchText(std::span<const uint8_t> text, PatchValues& values);

enum class PatchFileLoad {
    cannotOpen,  // nothing was read
    noValues,    // the file was read but holds no element with a property
    loaded,
};

// Reads the file into memory, then scans it as readPatchText does. With cannotOpen `values`
// is untouched.
PatchFileLoad loadPatchFile(const char* path, PatchValues& values);
