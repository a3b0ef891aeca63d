// LFO shape and rates, PWM LFO rates.
#include "voice/Lfo.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

TEST(LfoShape, TriangleStartsAtZeroPeaksAtAQuarterAndTroughsAtThreeQuarters) {
    EXPECT_EQ(triangle(0.0), 0.0);
    EXPECT_DOUBLE_EQ(triangle(0.125), 0.5);
    EXPECT_DOUBLE_EQ(triangle(0.25), 1.0);
    EXPECT_DOUBLE_EQ(triangle(0.5), 0.0);
    EXPECT_DOUBLE_EQ(triangle(0.75), -1.0);
    EXPECT_DOUBLE_EQ(triangle(0.875), -0.5);
    EXPECT_EQ(triangle(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

namespace {

// Frames between the first and the 11th wrap of the phase, divided by 10.
double measuredPeriodSeconds(float lforate, double sampleRate) {
    Lfo lfo;
    lfo.lfoDelayRamp = 1.0;
    LfoSegment seg;
    seg.lfoIncrement = lfoRateHz(lforate) / sampleRate;
    double phase = 0.0;
    long first = -1;
    int wraps = 0;
    for (long n = 1; n < 100000000L; ++n) {
        const double before = phase;
        lfoFrame(lfo, phase, seg);
        if (phase < before) {
            if (first < 0) first = n;
            if (++wraps == 11) return static_cast<double>(n - first) / 10.0 / sampleRate;
        }
    }
    return 0.0;
}

}  // namespace

TEST(LfoRate, SpansAMinuteToSixtyHertz) {
    EXPECT_NEAR(1.0 / lfoRateHz(0.0f), 59.7, 0.05);
    EXPECT_NEAR(1.0 / measuredPeriodSeconds(1.0f, 44100.0), 60.33, 0.05);
    EXPECT_NEAR(1.0 / measuredPeriodSeconds(1.0f, 96000.0), 60.33, 0.05);
    EXPECT_NEAR(1.0 / measuredPeriodSeconds(0.5f, 48000.0), lfoRateHz(0.5f), 0.01);
    EXPECT_LT(lfoRateHz(0.5f), 0.6);  // the seventh power keeps half the knob below 1 Hz
}

TEST(LfoRate, PwmLfoSpansTwentiethOfAHertzToNineteenHertz) {
    EXPECT_NEAR(pwmLfoRateHz(0.0f), 0.0524, 1e-6);
    EXPECT_NEAR(pwmLfoRateHz(1.0f), 19.41, 0.001);
    Lfo lfo;
    LfoSegment seg;
    seg.pwmLfoIncrement = pwmLfoRateHz(1.0f) / 44100.0;
    int wraps = 0;
    double before = 0.0;
    for (int i = 0; i < 44100; ++i) {
        advancePwmLfo(lfo, seg);
        if (lfo.pwmLfoPhase < before) ++wraps;
        before = lfo.pwmLfoPhase;
    }
    EXPECT_EQ(wraps, 19);
}

TEST(LfoFadeIn, FirstFrameAfterAStartIsZeroWhateverThePhase) {
    Lfo lfo;
    LfoSegment seg;
    seg.delayStep = 0.5;
    double phase = 0.25;  // the positive peak
    EXPECT_EQ(lfoFrame(lfo, phase, seg), 0.0);
    EXPECT_GT(lfoFrame(lfo, phase, seg), 0.0);
}
