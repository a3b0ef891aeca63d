// The interpolated look-ups: linear interpolation, wrap-around, phase reduction, index
// clamps, and the band the DCO's period and frequency pick.
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "voice/tables/WaveTableLookup.h"
#include "voice/tables/WaveTables.h"

namespace {

// Linear interpolation between samples i and i + 1 (wrapping) at fraction t, rounded
// to single precision at the end.
float between(const float* table, int32_t n, int32_t i, double t) {
    // Only the final sum is narrowed to float, which lets the tests compare bit for bit with
    // EXPECT_EQ. The modulo pairs the last sample, n − 1, with sample 0.
    return static_cast<float>(table[i] * (1.0 - t) + t * table[(i + 1) % n]);
}

// All tables of a set share one sample array, and offsets[band] is the index where that band's
// table begins.
const float* periodTable(const WaveTableSet& set, int32_t band) {
    return set.samples + set.offsets[band];
}

// A period of 100 selects table 103, which has 512 samples. Each phase (i + t) / 512 therefore
// blends sample i with sample i + 1 at fraction t.
TEST(LookupByPeriod, InterpolatesLinearlyBetweenNeighbours) {
    const WaveTableSet& saw = waveTables().periodSaw;
    const float* t103 = periodTable(saw, 103);  // period 100
    for (int32_t i : {0, 17, 255, 256, 400}) {
        for (double t : {0.0, 0.25, 0.5, 0.75}) {
            const auto phase = static_cast<float>((i + t) / 512.0);  // exact in float
            EXPECT_EQ(lookupByPeriod(saw, 100, phase), between(t103, 512, i, t)) << i << " + " << t;
        }
    }
    // Table 0 has 511 samples.
    const float* t0 = periodTable(saw, 0);
    // A period of 1000 selects table 0. Its 511 samples put phase 0.5 at position 255.5, halfway
    // between samples 255 and 256.
    EXPECT_EQ(lookupByPeriod(saw, 1000, 0.5f), between(t0, 511, 255, 0.5));
}

TEST(LookupByPeriod, WrapsFromTheLastSampleToTheFirst) {
    const WaveTableSet& square = waveTables().periodSquare;
    const float* t103 = periodTable(square, 103);
    // Phase 511.5 / 512 falls in the last interval, so its right-hand neighbour has to be sample
    // 0.
    const float phase = static_cast<float>((511 + 0.5) / 512.0);
    EXPECT_EQ(lookupByPeriod(square, 100, phase), between(t103, 512, 511, 0.5));
    const float* t0 = periodTable(square, 0);
    // The expected position is computed in float, as 511 × phase, so it matches single-precision
    // rounding. The ASSERT first confirms that it still falls in interval 510, and it also pins
    // period 600 to table 0.
    const float phase0 = static_cast<float>(510.25f) / 511.0f;
    const float x = 511.0f * phase0;
    const auto i = static_cast<int32_t>(x);
    ASSERT_EQ(i, 510);
    EXPECT_EQ(lookupByPeriod(square, 600, phase0), between(t0, 511, 510, static_cast<double>(x - 510.0f)));
}

// Subtracting floor(phase) turns 1.375, 3.375 and −0.625 into 0.375, so negative phases wrap
// forward rather than mirror.
TEST(LookupByPeriod, ReducesPhasesByFloor) {
    const WaveTableSet& saw = waveTables().periodSaw;
    const float base = lookupByPeriod(saw, 100, 0.375f);
    EXPECT_EQ(lookupByPeriod(saw, 100, 1.375f), base);
    EXPECT_EQ(lookupByPeriod(saw, 100, 3.375f), base);
    EXPECT_EQ(lookupByPeriod(saw, 100, -0.625f), base);
    // A phase just below 0 rounds to a fraction of 1, which is phase 0 again.
    EXPECT_EQ(lookupByPeriod(saw, 100, -1e-10f), lookupByPeriod(saw, 100, 0.0f));
    // Phase 0 lands exactly on sample 0 with a fraction of 0.
    EXPECT_EQ(lookupByPeriod(saw, 100, 0.0f), periodTable(saw, 103)[0]);
}

// Periods of 22050 and above, up to INT32_MAX, read as 22049, the last entry of the map. A period
// of −1 reads as period 0.
TEST(LookupByPeriod, ClampsThePeriodBeforeTheMapIsRead) {
    const WaveTableSet& saw = waveTables().periodSaw;
    const float phase = 0.3f;
    EXPECT_EQ(lookupByPeriod(saw, 22050, phase), lookupByPeriod(saw, 22049, phase));
    EXPECT_EQ(lookupByPeriod(saw, std::numeric_limits<int32_t>::max(), phase), lookupByPeriod(saw, 22049, phase));
    EXPECT_EQ(lookupByPeriod(saw, 22049, phase), lookupByPeriod(saw, 511, phase));  // both table 0
    EXPECT_EQ(lookupByPeriod(saw, -1, phase), lookupByPeriod(saw, 0, phase));
    EXPECT_EQ(lookupByPeriod(saw, std::numeric_limits<int32_t>::min(), phase), lookupByPeriod(saw, 3, phase));
}

// NaN and both infinities behave as phase 0, so the result is exactly the first sample of the
// selected table.
TEST(LookupByPeriod, NonFinitePhasesReadTheFirstSample) {
    const WaveTableSet& saw = waveTables().periodSaw;
    const float first = periodTable(saw, 103)[0];
    EXPECT_EQ(lookupByPeriod(saw, 100, std::numeric_limits<float>::quiet_NaN()), first);
    EXPECT_EQ(lookupByPeriod(saw, 100, std::numeric_limits<float>::infinity()), first);
    EXPECT_EQ(lookupByPeriod(saw, 100, -std::numeric_limits<float>::infinity()), first);
}

TEST(LookupByPeriod, TheDcoPeriodOf441HzAt44100HzUsesTable103) {
    // Saw mode 1: increment 441 / 44100, period its reciprocal truncated.
    const double increment = 441.0 / 44100.0;
    // 1 / increment is truncated toward zero. The next check pins the result to 100, so a rounding
    // drift to 99 would fail there.
    const auto period = static_cast<int32_t>(1.0 / increment);
    EXPECT_EQ(period, 100);
    const WaveTableSet& saw = waveTables().periodSaw;
    EXPECT_EQ(saw.bandMap[period], 103);
    const float phase = 0.1f;
    // The expectation is derived in float: 512 × 0.1 ≈ 51.2, which gives i = 51 and a fraction of
    // about 0.2.
    const float x = 512.0f * phase;
    const auto i = static_cast<int32_t>(x);
    EXPECT_EQ(lookupByPeriod(saw, period, phase), between(periodTable(saw, 103), 512, i, static_cast<double>(x - static_cast<float>(i))));
    // At the Nyquist rate the increment is 0.5 and the period 2: the single-sine table 128.
    EXPECT_EQ(saw.bandMap[static_cast<int32_t>(1.0 / 0.5)], 128);
}

TEST(LookupByPeriod, TwoSawsHalfAPeriodApartMakeASquareOfAmplitudeOne) {
    // The DCO's pulse mode 1 is 2·(S(φ) − S(φ + ½)).
    const WaveTableSet& saw = waveTables().periodSaw;
    for (float phase : {0.1f, 0.2f, 0.3f, 0.4f}) {
        // Period 1000 reads table 0. A saw minus a copy half a period later, doubled, gives +1 in
        // this half-cycle. The 0.03 tolerance absorbs the ripple of band limiting.
        EXPECT_NEAR(2.0f * (lookupByPeriod(saw, 1000, phase) - lookupByPeriod(saw, 1000, phase + 0.5f)), 1.0f, 0.03f) << phase;
        // One half-period later the same difference flips sign and gives −1.
        EXPECT_NEAR(2.0f * (lookupByPeriod(saw, 1000, phase + 0.5f) - lookupByPeriod(saw, 1000, phase + 1.0f)), -1.0f, 0.03f) << phase;
    }
}

// Note tables hold 2048 samples, and the note number picks the band directly, here band 60.
TEST(LookupByNote, InterpolatesWrapsAndReducesPhases) {
    const WaveTableSet& saw = waveTables().noteSaw;
    const float* t60 = saw.samples + saw.offsets[60];
    for (int32_t i : {0, 100, 1023, 2000}) {
        const auto phase = static_cast<float>((i + 0.75) / 2048.0);
        EXPECT_EQ(lookupByNote(saw, 60, phase), between(t60, 2048, i, 0.75)) << i;
        // Adding 2.0 is a whole number of cycles, so the phase reduces to the same position.
        EXPECT_EQ(lookupByNote(saw, 60, phase + 2.0f), lookupByNote(saw, 60, phase)) << i;
    }
    const auto last = static_cast<float>((2047 + 0.5) / 2048.0);
    EXPECT_EQ(lookupByNote(saw, 60, last), between(t60, 2048, 2047, 0.5));
    EXPECT_EQ(lookupByNote(saw, 60, -0.25f), lookupByNote(saw, 60, 0.75f));
    EXPECT_EQ(lookupByNote(saw, 60, -1e-10f), t60[0]);
    EXPECT_EQ(lookupByNote(saw, 60, std::numeric_limits<float>::quiet_NaN()), t60[0]);
}

TEST(LookupByNote, ReadsTheTableOfTheGivenBandLimitedToTheSet) {
    const WaveTables& w = waveTables();
    // Each of these four sets uses 2048-sample tables. Note numbers are clamped to 0..127: −3
    // reads band 0, while 128 and 5000 read band 127.
    for (const WaveTableSet* set : {&w.noteSaw, &w.sawMode4, &w.sawMode5, &w.subMode3}) {
        const float phase = 0.3f;
        const float x = 2048.0f * phase;
        const auto i = static_cast<int32_t>(x);
        const double t = static_cast<double>(x - static_cast<float>(i));
        EXPECT_EQ(lookupByNote(*set, 5, phase), between(set->samples + set->offsets[5], 2048, i, t));
        EXPECT_EQ(lookupByNote(*set, -3, phase), lookupByNote(*set, 0, phase));
        EXPECT_EQ(lookupByNote(*set, 128, phase), lookupByNote(*set, 127, phase));
        EXPECT_EQ(lookupByNote(*set, 5000, phase), lookupByNote(*set, 127, phase));
    }
}

TEST(BandByFrequency, ClampsTheIndexAndTheBand) {
    const WaveTableSet& saw = waveTables().noteSaw;
    // 440 Hz and 261 Hz land on bands 69 and 60, the MIDI note numbers of A4 and middle C.
    EXPECT_EQ(bandByFrequency(saw, 440), 69);
    EXPECT_EQ(bandByFrequency(saw, 261), 60);
    // A negative frequency clamps to band 0.
    EXPECT_EQ(bandByFrequency(saw, -5), 0);
    EXPECT_EQ(bandByFrequency(saw, 22049), 127);
    EXPECT_EQ(bandByFrequency(saw, 22050), 127);  // above the map: read at 22049
    EXPECT_EQ(bandByFrequency(saw, 96000), 127);
    // Even INT32_MAX stays within the map, read at 22049, and gives the top band.
    EXPECT_EQ(bandByFrequency(saw, std::numeric_limits<int32_t>::max()), 127);
}

}  // namespace
