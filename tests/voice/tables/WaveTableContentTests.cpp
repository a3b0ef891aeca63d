// What the tables hold, measured with a direct DFT: nothing above each band's limit, the
// stated harmonic levels, peaks, means, and the shapes of the three special note waves.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "HarmonicAnalysis.h"
#include "voice/tables/WaveTables.h"

namespace {

using tabletest::DirectDft;
using tabletest::TableView;
using tabletest::tableOf;

constexpr double kPi = std::numbers::pi;

// Above the band limit the single-precision rounding of the samples leaves at most a few
// 1e-15 in mean square; one stray harmonic of amplitude 1e-6 would add 5e-13.
constexpr double kSilentMeanSquare = 1e-13;

// The longest period a period table serves, read from its band map; table 0 serves every
// period from 511 samples up and is limited by its own 511 samples instead.
int32_t longestPeriodOf(const WaveTableSet& set, int32_t table) {
    int32_t longest = -1;
    for (int32_t p = 0; p < set.count; ++p)
        if (set.bandMap[p] == table) longest = p;
    return longest;
}

// Harmonics below the Nyquist frequency at the longest period of the band.
int32_t periodBandLimit(const WaveTableSet& set, int32_t table) {
    if (table == 0) return (set.sizes[0] - 1) / 2;
    const int32_t period = longestPeriodOf(set, table);
    int32_t h = 0;
    while (2 * (h + 1) < period) ++h;
    return h;
}

// Harmonics below 22050 Hz at the note's frequency.
int32_t noteBandLimit(int32_t note) {
    const double hz = tabletest::equalTemperedHz(note);
    int32_t h = 0;
    while ((h + 1) * hz < 22050.0) ++h;
    return std::min(h, 1023);
}

const WaveTableSet& set(const char* name) {
    const WaveTables& w = waveTables();
    const std::string n = name;
    if (n == "periodSaw") return w.periodSaw;
    if (n == "periodSquare") return w.periodSquare;
    if (n == "noteSaw") return w.noteSaw;
    if (n == "sawMode4") return w.sawMode4;
    if (n == "sawMode5") return w.sawMode5;
    return w.subMode3;
}

class PeriodSetSpectrum : public ::testing::TestWithParam<const char*> {};

TEST_P(PeriodSetSpectrum, NothingAboveTheHarmonicsThatFitAtTheBandsLongestPeriod) {
    const WaveTableSet& s = set(GetParam());
    const DirectDft dft511(511), dft512(512);
    for (int32_t b = 0; b < 129; ++b) {
        const TableView t = tableOf(s, b);
        const DirectDft& dft = b == 0 ? dft511 : dft512;
        const int32_t limit = periodBandLimit(s, b);
        EXPECT_LT(dft.meanSquareAbove(t, limit), kSilentMeanSquare) << GetParam() << " table " << b;
        // Only the top of the band is faded: at three quarters of it the odd harmonic
        // (present in both waves) keeps at least half its level of 1/(π·h) or 2/(π·h).
        int32_t h = std::max((3 * limit) / 4, 1);
        if (h % 2 == 0) --h;
        const double full = (GetParam() == std::string("periodSaw") ? 1.0 : 2.0) / (kPi * h);
        EXPECT_GT(dft.harmonic(t, h).amplitude(), 0.5 * full) << GetParam() << " table " << b << " harmonic " << h;
    }
}

INSTANTIATE_TEST_SUITE_P(BothPeriodSets, PeriodSetSpectrum, ::testing::Values("periodSaw", "periodSquare"));

TEST(PeriodSawTables, HarmonicsAtOneOverPiHWithAlternatingSign) {
    const WaveTableSet& s = waveTables().periodSaw;
    const DirectDft dft511(511), dft512(512);
    for (int32_t b = 0; b < 129; ++b) {
        const TableView t = tableOf(s, b);
        const DirectDft& dft = b == 0 ? dft511 : dft512;
        const int32_t limit = periodBandLimit(s, b);
        // The lower half of each band is untouched by the fade at its top.
        for (int32_t h = 1; h <= std::max(limit / 2, 1); ++h) {
            const tabletest::Harmonic x = dft.harmonic(t, h);
            const double expected = (h % 2 == 1 ? 1.0 : -1.0) / (kPi * h);
            ASSERT_NEAR(x.sine, expected, 1e-6) << "table " << b << " harmonic " << h;
            ASSERT_NEAR(x.cosine, 0.0, 1e-6) << "table " << b << " harmonic " << h;
        }
        // Faded, never boosted, above that.
        for (int32_t h = limit / 2 + 1; h <= limit; ++h) {
            ASSERT_LE(dft.harmonic(t, h).amplitude(), 1.0 / (kPi * h) + 1e-6) << "table " << b << " harmonic " << h;
        }
    }
}

TEST(PeriodSawTables, RisingSawOfHalfAmplitudeJumpingAtHalfPhase) {
    const TableView t = tableOf(waveTables().periodSaw, 0);
    EXPECT_NEAR(t[0], 0.0, 1e-6);
    EXPECT_NEAR(t.at(0.125), 0.125, 0.01);
    EXPECT_NEAR(t.at(0.25), 0.25, 0.01);
    EXPECT_NEAR(t.at(0.75), -0.25, 0.01);
    // Just before and after the jump at phase ½.
    EXPECT_GT(t[254], 0.45);
    EXPECT_LT(t[257], -0.45);
    // ±0.5 with a band-limited edge: the ringing beside the jump stays below 10 % of it.
    const double peak = tabletest::peakMagnitude(t);
    EXPECT_GT(peak, 0.5);
    EXPECT_LT(peak, 0.6);
}

TEST(PeriodSawTables, Table127HoldsTwoHarmonicsAndAWeakenedThirdTable128ASine) {
    const WaveTableSet& s = waveTables().periodSaw;
    const DirectDft dft(512);
    const TableView t127 = tableOf(s, 127);
    EXPECT_NEAR(dft.harmonic(t127, 1).sine, 1.0 / kPi, 1e-6);
    EXPECT_NEAR(dft.harmonic(t127, 2).sine, -1.0 / (2 * kPi), 1e-6);
    const double third = dft.harmonic(t127, 3).sine;
    EXPECT_GT(third, 0.1 / (3 * kPi));
    EXPECT_LT(third, 0.9 / (3 * kPi));
    EXPECT_LT(dft.meanSquareAbove(t127, 3), kSilentMeanSquare);

    const TableView t128 = tableOf(s, 128);
    EXPECT_NEAR(dft.harmonic(t128, 1).sine, 1.0 / kPi, 1e-6);
    EXPECT_LT(dft.meanSquareAbove(t128, 1), kSilentMeanSquare);
}

TEST(PeriodSquareTables, OddHarmonicsAtTwoOverPiHPositiveFirstHalf) {
    const WaveTableSet& s = waveTables().periodSquare;
    const DirectDft dft511(511), dft512(512);
    for (int32_t b = 0; b < 129; ++b) {
        const TableView t = tableOf(s, b);
        const DirectDft& dft = b == 0 ? dft511 : dft512;
        const int32_t limit = periodBandLimit(s, b);
        for (int32_t h = 1; h <= std::max(limit / 2, 1); ++h) {
            const double expected = h % 2 == 1 ? 2.0 / (kPi * h) : 0.0;
            ASSERT_NEAR(dft.harmonic(t, h).sine, expected, 1e-6) << "table " << b << " harmonic " << h;
        }
        for (int32_t h = 2; h <= limit; h += 2) {
            ASSERT_NEAR(dft.harmonic(t, h).amplitude(), 0.0, 1e-6) << "table " << b << " harmonic " << h;
        }
    }
    const TableView t0 = tableOf(s, 0);
    for (double phase : {0.1, 0.25, 0.4}) EXPECT_NEAR(t0.at(phase), 0.5, 0.02) << phase;
    for (double phase : {0.6, 0.75, 0.9}) EXPECT_NEAR(t0.at(phase), -0.5, 0.02) << phase;
}

class NoteSetSpectrum : public ::testing::TestWithParam<const char*> {};

TEST_P(NoteSetSpectrum, EachNoteHoldsOnlyHarmonicsBelow22050HzWithMean0AndPeak099) {
    const WaveTableSet& s = set(GetParam());
    const DirectDft dft(2048);
    for (int32_t n = 0; n < 128; ++n) {
        const TableView t = tableOf(s, n);
        const int32_t limit = noteBandLimit(n);
        EXPECT_LT(dft.meanSquareAbove(t, limit), kSilentMeanSquare) << GetParam() << " note " << n;
        EXPECT_NEAR(tabletest::peakMagnitude(t), 0.99, 1e-6) << GetParam() << " note " << n;
        EXPECT_NEAR(tabletest::mean(t), 0.0, 1e-6) << GetParam() << " note " << n;
    }
}

TEST_P(NoteSetSpectrum, Note127IsASineOfPeak099) {
    const WaveTableSet& s = set(GetParam());
    const DirectDft dft(2048);
    const TableView t = tableOf(s, 127);
    EXPECT_NEAR(dft.harmonic(t, 1).amplitude(), 0.99, 1e-6);
    EXPECT_LT(dft.meanSquareAbove(t, 1), kSilentMeanSquare);
}

TEST_P(NoteSetSpectrum, EveryNoteIsTheFullBandWaveCutAtItsOwnLimit) {
    // Relative to its fundamental, each harmonic in the lower half of a note's band has the
    // level it has in the full-band table 0, and the top harmonic that fits is present.
    const WaveTableSet& s = set(GetParam());
    const DirectDft dft(2048);
    const TableView full = tableOf(s, 0);
    const double fullFundamental = dft.harmonic(full, 1).amplitude();
    for (int32_t n : {20, 45, 60, 69, 90, 110, 120}) {
        const TableView t = tableOf(s, n);
        const double fundamental = dft.harmonic(t, 1).amplitude();
        const int32_t limit = noteBandLimit(n);
        for (int32_t h = 2; h <= limit / 2; ++h) {
            const double expected = dft.harmonic(full, h).amplitude() / fullFundamental;
            ASSERT_NEAR(dft.harmonic(t, h).amplitude() / fundamental, expected, 1e-5)
                << GetParam() << " note " << n << " harmonic " << h;
        }
        // Only the top of the band is faded: at three quarters of it a harmonic keeps at
        // least half the level it has in the full-band wave.
        // (The chopped waves lack some harmonics altogether; take the nearest one they have.)
        int32_t h = (3 * limit) / 4;
        while (h > 1 && dft.harmonic(full, h).amplitude() < 1e-4 * fullFundamental) --h;
        const double expected = dft.harmonic(full, h).amplitude() / fullFundamental;
        EXPECT_GT(dft.harmonic(t, h).amplitude() / fundamental, 0.5 * expected)
            << GetParam() << " note " << n << " harmonic " << h;
    }
}

TEST(NoteSawTables, HarmonicsFallAsOneOverH) {
    const DirectDft dft(2048);
    for (int32_t n : {0, 40, 69, 100}) {
        const TableView t = tableOf(waveTables().noteSaw, n);
        const tabletest::Harmonic first = dft.harmonic(t, 1);
        // A rising ramp with its jump at phase 0: pure sines of negative sign.
        EXPECT_LT(first.sine, 0.0);
        for (int32_t h = 1; h <= noteBandLimit(n) / 2; ++h) {
            ASSERT_NEAR(dft.harmonic(t, h).sine / first.sine, 1.0 / h, 1e-5) << "note " << n << " harmonic " << h;
            ASSERT_NEAR(dft.harmonic(t, h).cosine, 0.0, 1e-6) << "note " << n << " harmonic " << h;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllNoteSets, NoteSetSpectrum,
                         ::testing::Values("noteSaw", "sawMode4", "sawMode5", "subMode3"));

// The value in the middle of sixteenth `segment` of the period.
float midSegment(const TableView& t, int segment) {
    return t[segment * (t.size / 16) + t.size / 32];
}

TEST(NoteSawTables, RisingRampJumpingAtPhase0) {
    const TableView t = tableOf(waveTables().noteSaw, 0);
    // A ramp through 0 at phase ½, and 0 at the jump itself (the middle of a band-limited
    // edge). Its slope is that of −0.99..+0.99 less the share the ringing at the jump takes
    // of the peak.
    EXPECT_NEAR(t.at(0.5), 0.0, 1e-6);
    EXPECT_NEAR(t[0], 0.0, 1e-6);
    const double slope = (t.at(0.75) - t.at(0.25)) / 0.5;
    EXPECT_GT(slope, 2 * 0.8);
    EXPECT_LE(slope, 2 * 0.99);
    for (double phase : {0.1, 0.3, 0.6, 0.9}) EXPECT_NEAR(t.at(phase), slope * (phase - 0.5), 0.01) << phase;
    // Bottom just after phase 0, top just before it.
    EXPECT_LT(t[4], -0.7);
    EXPECT_GT(t[2044], 0.7);
}

TEST(SpecialNoteWaves, SawMode4ShowsTheRampInOddSixteenthsOverAFloorNearMinus036) {
    const TableView t = tableOf(waveTables().sawMode4, 0);
    const float floorLevel = midSegment(t, 0);
    EXPECT_NEAR(floorLevel, -0.36, 0.05);
    for (int s = 0; s < 16; s += 2) EXPECT_NEAR(midSegment(t, s), floorLevel, 0.01) << "segment " << s;
    // Odd windows show one ramp: equal steps between window centres, each higher.
    const double step = midSegment(t, 3) - midSegment(t, 1);
    EXPECT_GT(step, 0.1);
    for (int s = 3; s < 16; s += 2)
        EXPECT_NEAR(midSegment(t, s) - midSegment(t, s - 2), step, 0.01) << "segment " << s;
    // The ramp would meet the floor at phase 0 and end near the peak at phase 1.
    const double slope = step * 8;  // two sixteenths per step
    EXPECT_NEAR(midSegment(t, 1) - 1.5 / 16 * slope, floorLevel, 0.02);
    EXPECT_GT(midSegment(t, 15) + 0.5 / 16 * slope, 0.85);
    EXPECT_NEAR(tabletest::mean(t), 0.0, 1e-6);
}

TEST(SpecialNoteWaves, SawMode5ShowsTheRampOnlyInSixteenths5_7_13_15) {
    const TableView t = tableOf(waveTables().sawMode5, 0);
    const float floorLevel = midSegment(t, 0);
    EXPECT_NEAR(floorLevel, -0.19, 0.03);
    for (int s = 0; s < 16; ++s) {
        const bool shown = s == 5 || s == 7 || s == 13 || s == 15;
        if (shown) {
            EXPECT_GT(midSegment(t, s), floorLevel + 0.1) << "segment " << s;
        } else {
            EXPECT_NEAR(midSegment(t, s), floorLevel, 0.01) << "segment " << s;
        }
    }
    // One ramp through all four windows: equal slope between the window centres.
    const double slope57 = (midSegment(t, 7) - midSegment(t, 5)) / (2.0 / 16);
    const double slope5to13 = (midSegment(t, 13) - midSegment(t, 5)) / (8.0 / 16);
    EXPECT_NEAR(slope57, slope5to13, 0.05 * slope5to13);
    EXPECT_GT(midSegment(t, 15), 0.8);
    EXPECT_NEAR(tabletest::mean(t), 0.0, 1e-6);
}

TEST(SpecialNoteWaves, SubMode3IsHighInSixteenths9_11_13_15) {
    const TableView t = tableOf(waveTables().subMode3, 0);
    for (int s = 0; s < 16; ++s) {
        const bool high = s >= 8 && s % 2 == 1;
        if (high) {
            EXPECT_NEAR(midSegment(t, s), 0.99, 0.11) << "segment " << s;
        } else {
            EXPECT_NEAR(midSegment(t, s), -0.33, 0.04) << "segment " << s;
        }
    }
    // A two-level pulse: high windows three times as far from 0 as the low level.
    EXPECT_NEAR(midSegment(t, 9) / midSegment(t, 0), -3.0, 0.05);
    EXPECT_NEAR(tabletest::mean(t), 0.0, 1e-6);
}

}  // namespace
