// Note frequencies: whole dividers of a 4 MHz clock, the quoted rows, out-of-range notes.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "voice/tables/NoteFrequencyTable.h"

namespace {

// Rounds the equal-tempered frequency to the nearest whole divider of a 4 MHz clock, e.g. note 69:
// 4e6 / 440 = 9090.9, rounded to 9091, which gives 439.9956 Hz.
double dividerFrequency(int note) {
    const double equalTempered = 440.0 * std::pow(2.0, (note - 69) / 12.0);
    return 4e6 / std::round(4e6 / equalTempered);
}

TEST(NoteFrequencyTable, EveryEntryIsWithin10PpmOfItsClockDivider) {
    const auto& table = noteFrequencyTable();
    for (int n = 0; n < 128; ++n) {
        const double expected = dividerFrequency(n);
        EXPECT_NEAR(table[static_cast<size_t>(n)] / expected, 1.0, 10e-6) << "note " << n;
        // And it really is a whole divider of the clock.
        const double divider = 4e6 / table[static_cast<size_t>(n)];
        // Dividing the clock by the stored frequency must give back a whole number to within a
        // thousandth.
        EXPECT_NEAR(divider, std::round(divider), 1e-3) << "note " << n;
    }
}

TEST(NoteFrequencyTable, QuotedRowsMatchAsTheVoiceTakesThem) {
    // The voice rounds the frequency to single precision when a note starts.
    EXPECT_NEAR(noteFrequency(0), 8.1758, 5e-5);
    EXPECT_EQ(static_cast<float>(noteFrequency(60)), 261.626007f);
    EXPECT_EQ(static_cast<float>(noteFrequency(69)), 439.995605f);
    EXPECT_EQ(static_cast<float>(noteFrequency(81)), 880.088013f);
    EXPECT_EQ(static_cast<float>(noteFrequency(127)), 12539.18457f);
    // The dividers themselves: 489249 for note 0, down to 319 for note 127.
    EXPECT_NEAR(4e6 / noteFrequency(0), 489249.0, 1e-6);
    EXPECT_NEAR(4e6 / noteFrequency(60), 15289.0, 1e-6);
    EXPECT_NEAR(4e6 / noteFrequency(69), 9091.0, 1e-6);
    EXPECT_NEAR(4e6 / noteFrequency(127), 319.0, 1e-6);
}

TEST(NoteFrequencyTable, RisesWithTheNoteAndStraysAtMostAboutOnePointFourCents) {
    double worstCents = 0.0;
    for (int n = 0; n < 128; ++n) {
        if (n > 0) {
            EXPECT_GT(noteFrequency(n), noteFrequency(n - 1)) << "note " << n;
        }
        // Deviation in cents from equal temperament; whole dividers push some notes past 1 cent
        // but none as far as 1.5.
        const double cents = 1200.0 * std::log2(noteFrequency(n) / (440.0 * std::pow(2.0, (n - 69) / 12.0)));
        worstCents = std::max(worstCents, std::abs(cents));
    }
    EXPECT_GT(worstCents, 1.0);
    EXPECT_LT(worstCents, 1.5);
}

// Out-of-range notes, negative ones and INT32_MIN included, fall back to exactly 440 Hz, not to
// the 439.9956 Hz that note 69 gets; note 127 still comes from the table.
TEST(NoteFrequencyTable, NotesOutsideTheTableGive440Hz) {
    EXPECT_EQ(noteFrequency(128), 440.0);
    EXPECT_EQ(noteFrequency(1000), 440.0);
    EXPECT_EQ(noteFrequency(-1), 440.0);
    EXPECT_EQ(noteFrequency(INT32_MIN), 440.0);
    EXPECT_EQ(noteFrequency(127), noteFrequencyTable()[127]);
}

}  // namespace
