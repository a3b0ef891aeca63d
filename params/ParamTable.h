// The parameter table: for each slot of the value array its patch-file key, host-visible
// name, integer panel range, default and how a patch file stores it; and the conversions
// between normalised values (0..1 floats) and panel values. Constant data, any thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "params/ParamIndex.h"

// How a row is written to a patch file: bits 0-1 pick the section, bit 2 the number format.
enum ParamFileFlags : int32_t {
    kParamFileCustom = 0,   // the custom_properties section
    kParamFileVst = 1,      // the vst_properties section
    kParamAliasOnly = 2,    // never written; the key is accepted when reading
    kParamFileSectionMask = 3,
    kParamFileReal = 4,     // written with "%f" instead of "%d"
};

struct ParamInfo {
    const char* key;   // lower case, no blanks; the property name in patch files
    const char* name;  // shown to the host and in status lines
    int32_t index;     // the slot 0..58 the row describes
    int32_t minValue;
    int32_t maxValue;
    int32_t defaultValue;  // panel units
    int32_t flags;         // ParamFileFlags
};

inline constexpr int kNumParamRows = 54;
inline constexpr int kMaxKeyLength = 63;  // characters significant when matching a key

// The rows in their fixed order: the order of patch-file listing, of applying defaults, and
// the one that decides which row wins where two rows share an index (the later one).
extern const std::array<ParamInfo, kNumParamRows> ParamTable;

// The last row whose index equals `index`, or nullptr for a slot without a row.
const ParamInfo* lastRowForIndex(int32_t index) noexcept;

// The row with exactly this key (case-sensitive, first 63 characters), or nullptr.
const ParamInfo* rowForKey(std::string_view key) noexcept;

// Panel value k of a row as a normalised value: k / max, rounded once to single precision.
float toNormalised(const ParamInfo& row, int32_t panelValue) noexcept;

// v × (max − min) rounded to single precision before it is made integral; the rounding keeps
// every k in 0..max unchanged through k → k/max → k.
int32_t toPanelFloor(const ParamInfo& row, float value) noexcept;     // for display
int32_t toPanelTruncate(const ParamInfo& row, float value) noexcept;  // for file output
