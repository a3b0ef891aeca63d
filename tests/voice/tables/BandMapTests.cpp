// The band maps and table layout of the six sets: the period rule, the frequency rows,
// monotonic and in range, shared read-only data.
#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "HarmonicAnalysis.h"
#include "voice/tables/WaveTables.h"

namespace {

const WaveTableSet* periodSets() {
    static const WaveTableSet sets[] = {waveTables().periodSaw, waveTables().periodSquare};
    return sets;
}

TEST(WaveTableLayout, PeriodSetsHold129TablesOf511Or512Samples) {
    for (int s = 0; s < 2; ++s) {
        const WaveTableSet& set = periodSets()[s];
        EXPECT_EQ(set.count, 22050);
        EXPECT_EQ(set.tableCount, 129);
        EXPECT_EQ(set.sizes[0], 511);
        EXPECT_EQ(set.offsets[0], 0);
        for (int b = 1; b < 129; ++b) {
            EXPECT_EQ(set.sizes[b], 512) << "table " << b;
            EXPECT_EQ(set.offsets[b], 512 * b - 1) << "table " << b;
            // Tables follow each other without gaps or overlap.
            EXPECT_EQ(set.offsets[b], set.offsets[b - 1] + set.sizes[b - 1]) << "table " << b;
        }
        EXPECT_EQ(set.offsets[128] + set.sizes[128], 66047);
    }
}

TEST(WaveTableLayout, NoteSetsHold128TablesOf2048Samples) {
    const WaveTables& w = waveTables();
    for (const WaveTableSet* set : {&w.noteSaw, &w.sawMode4, &w.sawMode5, &w.subMode3}) {
        EXPECT_EQ(set->count, 22050);
        EXPECT_EQ(set->tableCount, 128);
        for (int n = 0; n < 128; ++n) {
            EXPECT_EQ(set->sizes[n], 2048);
            EXPECT_EQ(set->offsets[n], 2048 * n);
        }
    }
}

TEST(WaveTableLayout, BuiltOnceAndShared) {
    const WaveTables& a = waveTables();
    const WaveTables& b = waveTables();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.periodSaw.bandMap, a.periodSquare.bandMap);
    EXPECT_EQ(a.noteSaw.bandMap, a.sawMode4.bandMap);
    EXPECT_EQ(a.noteSaw.bandMap, a.sawMode5.bandMap);
    EXPECT_EQ(a.noteSaw.bandMap, a.subMode3.bandMap);
    // Six distinct sample arrays.
    const float* samples[] = {a.periodSaw.samples, a.periodSquare.samples, a.noteSaw.samples,
                              a.sawMode4.samples,  a.sawMode5.samples,    a.subMode3.samples};
    for (int i = 0; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j) EXPECT_NE(samples[i], samples[j]);
}

TEST(PeriodBandMap, FourPeriodsPerTableDownToTheFullBandTable) {
    const uint8_t* map = waveTables().periodSaw.bandMap;
    for (int p = 0; p < 22050; ++p) {
        const int expected = p >= 511 ? 0 : 128 - p / 4;
        ASSERT_EQ(map[p], expected) << "period " << p;
    }
    EXPECT_EQ(map[2], 128);    // the Nyquist rate: period 2
    EXPECT_EQ(map[7], 127);
    EXPECT_EQ(map[100], 103);  // 441 Hz at 44.1 kHz
    EXPECT_EQ(map[510], 1);
    EXPECT_EQ(map[511], 0);
}

TEST(FrequencyBandMap, TellingRows) {
    const uint8_t* map = waveTables().noteSaw.bandMap;
    const std::pair<int, int> rows[] = {
        {8, 1},    {9, 3},     {10, 5},    {11, 6},     {12, 8},    {16, 12},   {20, 16},
        {23, 18},  {55, 33},   {261, 60},  {439, 69},   {1000, 83}, {4186, 108}, {8000, 119},
        {12543, 127}, {22049, 127},
    };
    for (auto [hz, band] : rows) EXPECT_EQ(map[hz], band) << hz << " Hz";
    for (int hz = 0; hz < 8; ++hz) EXPECT_EQ(map[hz], 0) << hz << " Hz";
    EXPECT_LT(map[12542], 127);
}

TEST(FrequencyBandMap, MonotonicInRangeAndCloseToTheNoteAtOrBelow) {
    const uint8_t* map = waveTables().noteSaw.bandMap;
    for (int hz = 1; hz < 22050; ++hz) {
        ASSERT_GE(map[hz], map[hz - 1]) << hz << " Hz";
        ASSERT_LE(map[hz], 127) << hz << " Hz";
    }
    for (int hz = 24; hz < 12543; ++hz) {
        // The MIDI note whose frequency does not exceed hz, or the one above when hz + 1
        // reaches it: never a note more than a semitone off.
        const double note = 69.0 + 12.0 * std::log2(hz / 440.0);
        EXPECT_GE(map[hz], std::floor(note)) << hz << " Hz";
        EXPECT_LE(map[hz], std::floor(note) + 1) << hz << " Hz";
        // The table's note never lies above hz + 1 Hz: the band a whole-Hz index picks
        // serves frequencies up to hz + 1.
        EXPECT_LE(tabletest::equalTemperedHz(map[hz]), hz + 1.0) << hz << " Hz";
    }
}

}  // namespace
