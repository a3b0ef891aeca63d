// The parameter table: rows, look-ups, conversions and the defaults it gives the plug-in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "params/ParamTable.h"
#include "support/PluginHarness.h"

namespace {

// One hand-written row per table entry, with the same fields as ParamInfo, compared in order.
struct ExpectedRow {
    const char* key;
    const char* name;
    int index, min, max, defaultValue, flags;
};

// Written from the product's parameter list, independently of the table in the code.
constexpr ExpectedRow kExpected[] = {
    {"lforate", "LFO Rate", 26, 0, 127, 0, 0},          {"lfodelay", "LFO Delay", 27, 0, 127, 0, 0},
    {"dcorange", "DCO Range", 0, 0, 3, 2, 0},           {"dcolfo", "DCO LFO", 1, 0, 127, 0, 0},
    {"dcopulse", "DCO Pulse", 6, 0, 3, 0, 0},           {"dcosaw", "DCO Saw", 7, 0, 5, 1, 0},
    {"dcosub", "DCO Sub", 8, 0, 5, 0, 0},               {"dcosublevel", "Sub Level", 9, 0, 3, 0, 0},
    {"dconoiselevel", "Noise Level", 10, 0, 3, 0, 0},   {"dcopwm", "DCO PWM", 11, 0, 127, 0, 0},
    {"dcopwmrate", "DCO PWM Rate", 12, 0, 127, 0, 0},   {"dcoenvdepth", "DCO Env", 2, 0, 127, 0, 0},
    {"dcoenvmode", "DCO Env Mode", 3, 0, 3, 0, 0},      {"vcfhpf", "VCF HPF", 13, 0, 3, 0, 0},
    {"vcffreq", "VCF Freq", 14, 0, 127, 127, 0},        {"vcfreso", "VCF Reso", 15, 0, 127, 0, 0},
    {"vcflfo", "VCF LFO", 18, 0, 127, 0, 0},            {"vcfenv", "VCF ENV", 16, 0, 127, 0, 0},
    {"vcfenvmode", "VCF Env Mode", 17, 0, 3, 0, 0},     {"vcfkeyfollow", "VCF Key Follow", 19, 0, 127, 0, 0},
    {"vcalevel", "VCA Level", 21, 0, 127, 0, 0},        {"vcaenv", "VCA Env Mode", 22, 0, 3, 1, 0},
    {"envt1", "Env T1", 28, 0, 127, 0, 0},              {"envl1", "Env L1", 29, 0, 127, 0, 0},
    {"envt2", "Env T2", 30, 0, 127, 0, 0},              {"envl2", "Env L2", 31, 0, 127, 0, 0},
    {"envt3", "Env T3", 32, 0, 127, 0, 0},              {"envl3", "Env L3", 33, 0, 127, 0, 0},
    {"envt4", "Env T4", 34, 0, 127, 0, 0},              {"envkeyfollow", "Env Key Follow", 35, 0, 127, 0, 0},
    {"portatime", "Porta Time", 36, 0, 127, 0, 0},      {"portamode", "Porta Mode", 37, 0, 1, 0, 0},
    {"benderrange", "Bender Range", 5, 0, 12, 12, 0},   {"monopoly", "Poly Mode", 38, 0, 1, 1, 0},
    {"chorusenabled", "Chorus", 24, 0, 1, 0, 0},        {"chorusrate", "Chorus Rate", 25, 0, 127, 0, 0},
    {"volume", "Master Volume", 43, 0, 1, 1, 4},        {"dcoafterdepth", "DCO After", 4, 0, 127, 0, 0},
    {"vcfafterdepth", "VCF After", 20, 0, 127, 0, 0},   {"vcaafterdepth", "VCA After", 23, 0, 127, 0, 0},
    {"polymode", "Poly Mode", 38, 0, 1, 1, 2},          {"mastervolume", "Master Volume", 43, 0, 127, 100, 1},
    {"chordmode", "Chord Mode", 47, 0, 1, 0, 1},        {"chordmemory", "Chord Write", 46, 0, 1, 0, 1},
    {"chordcount", "Chord Count", 48, 0, 6, 3, 1},      {"chordnote0", "Chord Note 0", 49, 0, 127, 0, 1},
    {"chordnote1", "Chord Note 1", 50, 0, 127, 3, 1},   {"chordnote2", "Chord Note 2", 51, 0, 127, 5, 1},
    {"chordnote3", "Chord Note 3", 52, 0, 127, 9, 1},   {"chordnote4", "Chord Note 4", 53, 0, 127, 11, 1},
    {"chordnote5", "Chord Note 5", 54, 0, 127, 13, 1},  {"aftertouchenabled", "Aftertouch Enabled", 55, 0, 1, 0, 1},
    {"retrigdco", "Retrig DCO", 56, 0, 1, 0, 1},        {"retriglfo", "Retrig LFO", 57, 0, 1, 0, 1},
};

// Both the count and the order of rows must match. SCOPED_TRACE tags each failure with the row
// number and its key.
TEST(ParamTable, EveryRowInItsFixedOrder) {
    ASSERT_EQ(std::size(kExpected), ParamTable.size());
    for (size_t r = 0; r < ParamTable.size(); ++r) {
        const ParamInfo& row = ParamTable[r];
        const ExpectedRow& want = kExpected[r];
        SCOPED_TRACE(std::string("row ") + std::to_string(r) + " " + want.key);
        EXPECT_STREQ(want.key, row.key);
        EXPECT_STREQ(want.name, row.name);
        EXPECT_EQ(want.index, row.index);
        EXPECT_EQ(want.min, row.minValue);
        EXPECT_EQ(want.max, row.maxValue);
        EXPECT_EQ(want.defaultValue, row.defaultValue);
        EXPECT_EQ(want.flags, row.flags);
    }
}

// Keys must be unique, and every character must be a lower-case letter or a digit.
TEST(ParamTable, KeysAreUniqueLowerCaseWithoutBlanks) {
    std::set<std::string> keys;
    for (const ParamInfo& row : ParamTable) {
        EXPECT_TRUE(keys.insert(row.key).second) << row.key;
        for (const char* c = row.key; *c != 0; ++c) EXPECT_TRUE(std::islower(*c) || std::isdigit(*c)) << row.key;
    }
}

// Goes from panel step 0 to maxValue, starting at 0 because every row's minimum is 0. Each step,
// converted to a normalised float and back, must return the same step through both floor and
// truncation.
TEST(ParamTable, EveryPanelValueSurvivesTheRoundTripWithFloorAndTruncation) {
    for (const ParamInfo& row : ParamTable) {
        for (int k = 0; k <= row.maxValue; ++k) {
            const float v = toNormalised(row, k);
            ASSERT_EQ(k, toPanelFloor(row, v)) << row.key << " " << k;
            ASSERT_EQ(k, toPanelTruncate(row, v)) << row.key << " " << k;
        }
    }
}

TEST(ParamTable, TheSinglePrecisionRoundingIsWhatMakesTheRoundTripExact) {
    // 100/127 in single precision times 127 is 99.9999977 in double: without rounding the
    // product to float first, truncation would give 99.
    const ParamInfo& knob = *rowForKey("vcffreq");
    // The product computed in double falls below 100, so the truncation test passes only if the
    // conversion rounds to float first.
    const float v = toNormalised(knob, 100);
    EXPECT_LT(static_cast<double>(v) * 127.0, 100.0);
    EXPECT_EQ(100, toPanelTruncate(knob, v));
}

// monopoly and polymode share slot 38, and volume and mastervolume share slot 43. Look-up by index
// returns the later row in table order, so for 43 the 0 to 127 range of mastervolume applies, not
// the 0 to 1 of volume.
TEST(ParamTable, AliasesShareTheirSlotAndTheLaterRowWinsLookUpByIndex) {
    EXPECT_EQ(38, rowForKey("monopoly")->index);
    EXPECT_EQ(38, rowForKey("polymode")->index);
    EXPECT_STREQ("polymode", lastRowForIndex(38)->key);
    EXPECT_EQ(43, rowForKey("volume")->index);
    EXPECT_EQ(1, rowForKey("volume")->maxValue);
    EXPECT_EQ(127, rowForKey("mastervolume")->maxValue);
    EXPECT_STREQ("mastervolume", lastRowForIndex(43)->key);
}

// There is no prefix or case-insensitive matching. A key that extends a valid one by 100
// characters does not match either.
TEST(ParamTable, KeyLookUpIsExactAndCaseSensitive) {
    EXPECT_EQ(nullptr, rowForKey("VCFFREQ"));
    EXPECT_EQ(nullptr, rowForKey("vcffre"));
    EXPECT_EQ(nullptr, rowForKey(""));
    EXPECT_NE(nullptr, rowForKey("retriglfo"));
    EXPECT_EQ(nullptr, rowForKey(std::string("vcffreq") + std::string(100, 'x')));
}

// Gaps in the table, indices 100 and 127 beyond the rows, and -1 all give nullptr.
TEST(ParamTable, RowlessSlotsHaveNoRow) {
    for (int index : {39, 40, 41, 42, 44, 45, 58, 59, 100, 127, -1}) EXPECT_EQ(nullptr, lastRowForIndex(index)) << index;
}

// Nothing is clamped here: NaN floors to 0, 2.0 times 127 gives 254, -1.0 truncates to -127, and
// 1e30 saturates at the largest int instead of overflowing.
TEST(ParamTable, DamagedValuesConvertWithoutUndefinedBehaviour) {
    const ParamInfo& knob = *rowForKey("vcffreq");
    EXPECT_EQ(0, toPanelFloor(knob, std::nanf("")));
    EXPECT_EQ(254, toPanelFloor(knob, 2.0f));
    EXPECT_EQ(-127, toPanelTruncate(knob, -1.0f));
    EXPECT_EQ(2147483647, toPanelTruncate(knob, 1e30f));
}

// Defaults are read through the later row of each slot: 43 is 100/127 from mastervolume, 0 is step
// 2 of 3, 48 is step 3 of 6, so 0.5. The exact comparisons expect each quotient computed in double
// and then rounded to float.
TEST(InitPatch, GivesTheDefaultsAndLeavesStorageOnlySlotsAlone) {
    testing_support::PluginHarness plugin;
    EXPECT_FLOAT_EQ(100.0f / 127.0f, plugin->getParameter(43));
    EXPECT_EQ(static_cast<float>(100.0 / 127.0), plugin->getParameter(43));
    EXPECT_EQ(1.0f, plugin->getParameter(38));
    EXPECT_EQ(static_cast<float>(2.0 / 3.0), plugin->getParameter(0));
    EXPECT_EQ(static_cast<float>(1.0 / 5.0), plugin->getParameter(7));
    EXPECT_EQ(1.0f, plugin->getParameter(14));
    EXPECT_EQ(static_cast<float>(1.0 / 3.0), plugin->getParameter(22));
    EXPECT_EQ(1.0f, plugin->getParameter(5));
    EXPECT_EQ(0.5f, plugin->getParameter(48));
    const int chordNotes[] = {0, 3, 5, 9, 11, 13};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(static_cast<float>(chordNotes[i] / 127.0), plugin->getParameter(49 + i));
    for (int index : {1, 2, 3, 4, 6, 8, 15, 24, 28, 36, 37, 46, 47, 55, 56, 57}) EXPECT_EQ(0.0f, plugin->getParameter(index)) << index;

    // Slots with no row keep whatever was stored in them across InitPatch, while slot 14 returns
    // to its default of 1.0.
    for (int index : {39, 40, 41, 42, 44, 45, 58}) plugin->setParameter(index, 0.25f);
    plugin->setParameter(14, 0.5f);
    plugin->InitPatch();
    for (int index : {39, 40, 41, 42, 44, 45, 58}) EXPECT_EQ(0.25f, plugin->getParameter(index)) << index;
    EXPECT_EQ(1.0f, plugin->getParameter(14));
    EXPECT_STREQ("Init Patch.repatch", plugin->currentPatchName());
}

}  // namespace
