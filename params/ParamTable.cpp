/*
 * Maps the plug-in's patch-file keys to value-array slots and their integer panel ranges, and
 * converts between panel integers and the normalised floats the host sees. Each row of kRows gives
 * a key, a display name, a slot index, a minimum, a maximum, a third integer and file flags. Rows
 * are not in slot order, and slots 38 and 43 each have two rows. Compile-time checks tie each
 * param:: constant to the row of its key, and the conversions scale by a row's range in single
 * precision.
 */
#include "params/ParamTable.h"

#include <cmath>
#include <limits>

#include "params/SaturatingConversion.h"

namespace {

// Row order matters. keyHasIndex and rowForKey take the first row with a key, while
// lastRowForIndex takes the last row with an index. Because polymode follows monopoly and
// mastervolume follows volume, the alias rows are the answer for slots 38 and 43.
constexpr std::array<ParamInfo, kNumParamRows> kRows = {{
    {"lforate", "LFO Rate", 26, 0, 127, 0, kParamFileCustom},
    {"lfodelay", "LFO Delay", 27, 0, 127, 0, kParamFileCustom},
    {"dcorange", "DCO Range", 0, 0, 3, 2, kParamFileCustom},
    {"dcolfo", "DCO LFO", 1, 0, 127, 0, kParamFileCustom},
    {"dcopulse", "DCO Pulse", 6, 0, 3, 0, kParamFileCustom},
    {"dcosaw", "DCO Saw", 7, 0, 5, 1, kParamFileCustom},
    {"dcosub", "DCO Sub", 8, 0, 5, 0, kParamFileCustom},
    {"dcosublevel", "Sub Level", 9, 0, 3, 0, kParamFileCustom},
    {"dconoiselevel", "Noise Level", 10, 0, 3, 0, kParamFileCustom},
    {"dcopwm", "DCO PWM", 11, 0, 127, 0, kParamFileCustom},
    {"dcopwmrate", "DCO PWM Rate", 12, 0, 127, 0, kParamFileCustom},
    {"dcoenvdepth", "DCO Env", 2, 0, 127, 0, kParamFileCustom},
    {"dcoenvmode", "DCO Env Mode", 3, 0, 3, 0, kParamFileCustom},
    {"vcfhpf", "VCF HPF", 13, 0, 3, 0, kParamFileCustom},
    {"vcffreq", "VCF Freq", 14, 0, 127, 127, kParamFileCustom},
    {"vcfreso", "VCF Reso", 15, 0, 127, 0, kParamFileCustom},
    {"vcflfo", "VCF LFO", 18, 0, 127, 0, kParamFileCustom},
    {"vcfenv", "VCF ENV", 16, 0, 127, 0, kParamFileCustom},
    {"vcfenvmode", "VCF Env Mode", 17, 0, 3, 0, kParamFileCustom},
    {"vcfkeyfollow", "VCF Key Follow", 19, 0, 127, 0, kParamFileCustom},
    {"vcalevel", "VCA Level", 21, 0, 127, 0, kParamFileCustom},
    {"vcaenv", "VCA Env Mode", 22, 0, 3, 1, kParamFileCustom},
    {"envt1", "Env T1", 28, 0, 127, 0, kParamFileCustom},
    {"envl1", "Env L1", 29, 0, 127, 0, kParamFileCustom},
    {"envt2", "Env T2", 30, 0, 127, 0, kParamFileCustom},
    {"envl2", "Env L2", 31, 0, 127, 0, kParamFileCustom},
    {"envt3", "Env T3", 32, 0, 127, 0, kParamFileCustom},
    {"envl3", "Env L3", 33, 0, 127, 0, kParamFileCustom},
    {"envt4", "Env T4", 34, 0, 127, 0, kParamFileCustom},
    {"envkeyfollow", "Env Key Follow", 35, 0, 127, 0, kParamFileCustom},
    {"portatime", "Porta Time", 36, 0, 127, 0, kParamFileCustom},
    {"portamode", "Porta Mode", 37, 0, 1, 0, kParamFileCustom},
    {"benderrange", "Bender Range", 5, 0, 12, 12, kParamFileCustom},
    {"monopoly", "Poly Mode", 38, 0, 1, 1, kParamFileCustom},
    {"chorusenabled", "Chorus", 24, 0, 1, 0, kParamFileCustom},
    {"chorusrate", "Chorus Rate", 25, 0, 127, 0, kParamFileCustom},
    {"volume", "Master Volume", 43, 0, 1, 1, kParamFileCustom | kParamFileReal},
    {"dcoafterdepth", "DCO After", 4, 0, 127, 0, kParamFileCustom},
    {"vcfafterdepth", "VCF After", 20, 0, 127, 0, kParamFileCustom},
    {"vcaafterdepth", "VCA After", 23, 0, 127, 0, kParamFileCustom},
    {"polymode", "Poly Mode", 38, 0, 1, 1, kParamAliasOnly},
    {"mastervolume", "Master Volume", 43, 0, 127, 100, kParamFileVst},
    {"chordmode", "Chord Mode", 47, 0, 1, 0, kParamFileVst},
    {"chordmemory", "Chord Write", 46, 0, 1, 0, kParamFileVst},
    {"chordcount", "Chord Count", 48, 0, 6, 3, kParamFileVst},
    {"chordnote0", "Chord Note 0", 49, 0, 127, 0, kParamFileVst},
    {"chordnote1", "Chord Note 1", 50, 0, 127, 3, kParamFileVst},
    {"chordnote2", "Chord Note 2", 51, 0, 127, 5, kParamFileVst},
    {"chordnote3", "Chord Note 3", 52, 0, 127, 9, kParamFileVst},
    {"chordnote4", "Chord Note 4", 53, 0, 127, 11, kParamFileVst},
    {"chordnote5", "Chord Note 5", 54, 0, 127, 13, kParamFileVst},
    {"aftertouchenabled", "Aftertouch Enabled", 55, 0, 1, 0, kParamFileVst},
    {"retrigdco", "Retrig DCO", 56, 0, 1, 0, kParamFileVst},
    {"retriglfo", "Retrig LFO", 57, 0, 1, 0, kParamFileVst},
}};

// Compares contents, not addresses, and can be used in constant expressions, which the
// static_asserts below need.
constexpr bool sameText(const char* a, std::string_view b) {
    return std::string_view(a) == b;
}

// Only the first row whose key matches is checked; a key with no row fails the assertion.
constexpr bool keyHasIndex(std::string_view key, int32_t index) {
    for (const ParamInfo& row : kRows) {
        if (sameText(row.key, key)) return row.index == index;
    }
    return false;
}

// The engine and the voices address slots by these constants; each must name its own row.
static_assert(keyHasIndex("dcorange", param::dcorange));
static_assert(keyHasIndex("dcolfo", param::dcolfo));
static_assert(keyHasIndex("dcoenvdepth", param::dcoenvdepth));
static_assert(keyHasIndex("dcoenvmode", param::dcoenvmode));
static_assert(keyHasIndex("dcoafterdepth", param::dcoafterdepth));
static_assert(keyHasIndex("benderrange", param::benderrange));
static_assert(keyHasIndex("dcopulse", param::dcopulse));
static_assert(keyHasIndex("dcosaw", param::dcosaw));
static_assert(keyHasIndex("dcosub", param::dcosub));
static_assert(keyHasIndex("dcosublevel", param::dcosublevel));
static_assert(keyHasIndex("dconoiselevel", param::dconoiselevel));
static_assert(keyHasIndex("dcopwm", param::dcopwm));
static_assert(keyHasIndex("dcopwmrate", param::dcopwmrate));
static_assert(keyHasIndex("vcfhpf", param::vcfhpf));
static_assert(keyHasIndex("vcffreq", param::vcffreq));
static_assert(keyHasIndex("vcfreso", param::vcfreso));
static_assert(keyHasIndex("vcfenv", param::vcfenv));
static_assert(keyHasIndex("vcfenvmode", param::vcfenvmode));
static_assert(keyHasIndex("vcflfo", param::vcflfo));
static_assert(keyHasIndex("vcfkeyfollow", param::vcfkeyfollow));
static_assert(keyHasIndex("vcfafterdepth", param::vcfafterdepth));
static_assert(keyHasIndex("vcalevel", param::vcalevel));
static_assert(keyHasIndex("vcaenv", param::vcaenv));
static_assert(keyHasIndex("vcaafterdepth", param::vcaafterdepth));
static_assert(keyHasIndex("chorusenabled", param::chorusenabled));
static_assert(keyHasIndex("chorusrate", param::chorusrate));
static_assert(keyHasIndex("lforate", param::lforate));
static_assert(keyHasIndex("lfodelay", param::lfodelay));
static_assert(keyHasIndex("envt1", param::envt1));
static_assert(keyHasIndex("envl1", param::envl1));
static_assert(keyHasIndex("envt2", param::envt2));
static_assert(keyHasIndex("envl2", param::envl2));
static_assert(keyHasIndex("envt3", param::envt3));
static_assert(keyHasIndex("envl3", param::envl3));
static_assert(keyHasIndex("envt4", param::envt4));
static_assert(keyHasIndex("envkeyfollow", param::envkeyfollow));
static_assert(keyHasIndex("portatime", param::portatime));
static_assert(keyHasIndex("portamode", param::portamode));
static_assert(keyHasIndex("monopoly", param::monopoly));
// Each alias row must name the same slot as the row it stands in for, so both keys of slot 38 and
// of slot 43 are checked.
static_assert(keyHasIndex("polymode", param::monopoly));
static_assert(keyHasIndex("volume", param::volume));
static_assert(keyHasIndex("mastervolume", param::volume));
static_assert(keyHasIndex("chordmemory", param::chordmemory));
static_assert(keyHasIndex("chordmode", param::chordmode));
static_assert(keyHasIndex("chordcount", param::chordcount));
static_assert(keyHasIndex("chordnote0", param::chordnote0));
// Pins the far end of the chord-note run at chordnote0 + 5.
static_assert(keyHasIndex("chordnote5", param::chordnote0 + 5));
static_assert(keyHasIndex("aftertouchenabled", param::aftertouchenabled));
static_assert(keyHasIndex("retrigdco", param::retrigdco));
static_assert(keyHasIndex("retriglfo", param::retriglfo));

// v × (max − min), rounded to single precision; the exact product of a float and a small
// integer fits a double, so this is the correctly rounded single-precision product.
float scaledPanelValue(const ParamInfo& row, float value) noexcept {
    // Multiplying in double keeps the exact product. For dcorange (0..3), a value of 0.5 gives
    // 1.5.
    return static_cast<float>(static_cast<double>(value) *
                              static_cast<double>(row.maxValue - row.minValue));
}

// A scaled value near the int32 limits plus a row minimum clamps instead of wrapping: 2147483647 +
// 1 gives 2147483647.
int32_t addSaturating(int32_t a, int32_t b) noexcept {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

}  // namespace

// The runtime copy that every lookup below reads; kRows itself serves only the compile-time
// checks.
const std::array<ParamInfo, kNumParamRows> ParamTable = kRows;

// Scans every row and keeps the last match, so for slot 43 it returns mastervolume (0..127) rather
// than volume (0..1). Null when no row has the index, as for 58.
const ParamInfo* lastRowForIndex(int32_t index) noexcept {
    const ParamInfo* found = nullptr;
    for (const ParamInfo& row : ParamTable) {
        if (row.index == index) found = &row;
    }
    return found;
}

const ParamInfo* rowForKey(std::string_view key) noexcept {
    // A key longer than kMaxKeyLength is compared by its first kMaxKeyLength characters only; the
    // first matching row wins.
    if (key.size() > kMaxKeyLength) key = key.substr(0, kMaxKeyLength);
    for (const ParamInfo& row : ParamTable) {
        if (sameText(row.key, key)) return &row;
    }
    return nullptr;
}

// Divides by maxValue. For vcffreq, 127 gives 1.0; for dcorange, 2 gives about 0.667.
float toNormalised(const ParamInfo& row, int32_t panelValue) noexcept {
    return static_cast<float>(static_cast<double>(panelValue) /
                              static_cast<double>(row.maxValue));
}

int32_t toPanelFloor(const ParamInfo& row, float value) noexcept {
    const float floored = std::floor(scaledPanelValue(row, value));
    return addSaturating(truncateSaturating(floored), row.minValue);
}

// Rounds toward zero, which differs from toPanelFloor only for negative products. For dcorange,
// -0.5 gives -1 where the floor gives -2, and 0.999 gives 2 either way.
int32_t toPanelTruncate(const ParamInfo& row, float value) noexcept {
    const float truncated = std::trunc(scaledPanelValue(row, value));
    return addSaturating(truncateSaturating(truncated), row.minValue);
}
