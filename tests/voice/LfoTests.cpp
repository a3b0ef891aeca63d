// LFO: the delayed fade-in after a note start.
#include "voice/Lfo.h"

#include <gtest/gtest.h>

#include "voice/tables/EnvTimeTable.h"

namespace {

long framesToFullDepth(float lfodelay, double rate) {
    const LfoSegment seg = prepareLfo(envTimeTable(), 0.0f, lfodelay, 0.0f, rate);
    Lfo lfo;
    double phase = 0.25;  // the positive peak: the ramp alone decides the output
    long frames = 0;
    while (lfo.lfoDelayRamp < 1.0 && frames < 100000000L) {
        const double out = lfoFrame(lfo, phase, seg);
        if (frames++ == 0) {
            EXPECT_EQ(out, 0.0) << "the first frame after a start is silent";
        }
    }
    return frames;
}

}  // namespace

TEST(LfoFadeIn, ReachesFullDepthAfterTheDelayTime) {
    EXPECT_EQ(framesToFullDepth(0.0f, 44100.0), 43);
    for (const double rate : {44100.0, 192000.0}) {
        EXPECT_NEAR(static_cast<double>(framesToFullDepth(1.0f, rate)) / rate, 33.3, 0.05) << rate;
    }
}
