// Parameter names and value texts for the host and the editor's status line: plain
// formatting of zero-terminated 8-bit text into a caller's buffer. Any thread.
#pragma once

#include <cstdint>

// Longest texts written, terminating zero included: "Aftertouch Enabled" and any value text.
inline constexpr int kParamNameCapacity = 19;
inline constexpr int kParamDisplayCapacity = 9;

// Writes the name of the slot's row (the last row, for a slot with two). A slot without a
// row (39-42, 44, 45, 58 and everything from 59 on) leaves `text` exactly as it was.
void writeParameterName(int32_t index, char* text) noexcept;

// Writes the value text of slot `index` holding the normalised `value`: a word from the
// slot's list, "On"/"Off", or the panel value. Values outside 0..1 (a damaged file, a careless
// host) show the nearest list entry and never index past a list. A slot without a row leaves
// `text` untouched.
void writeParameterDisplay(int32_t index, float value, char* text) noexcept;
