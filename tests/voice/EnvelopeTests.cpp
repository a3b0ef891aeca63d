// Envelope: segment times from the time table and the edges of the stage machine.
#include "voice/Envelope.h"

#include <array>

#include <gtest/gtest.h>

#include "params/ParamIndex.h"
#include "voice/tables/EnvTimeTable.h"

namespace {

struct EnvelopeRig {
    std::array<float, param::kCopySize> params{};
    int32_t stage = envstage::start;
    float level = 0.0f;
    double offset = 1e-14;

    // Steps until the stage leaves `from` (at most `limit` frames); returns the frame count.
    int framesIn(int32_t from, double note = 60.0, int limit = 100000000) {
        const Envelope env = prepareEnvelope(envTimeTable(), params.data(), note, 44100.0);
        int n = 0;
        for (; stage == from && n < limit; ++n) {
            env.advance(stage, level, offset);
            offset = -offset;
            EXPECT_GE(level, 0.0f);
        }
        return n;
    }
};

}  // namespace

TEST(EnvelopeStages, ShortestAttackPeaksIn54FramesThenHoldsOneFrame) {
    EnvelopeRig rig;
    rig.params[param::envl1] = 1.0f;
    EXPECT_EQ(rig.framesIn(envstage::start), 1);  // leaves the level alone
    EXPECT_EQ(rig.level, 0.0f);
    EXPECT_EQ(rig.framesIn(envstage::attack), 54);
    EXPECT_EQ(rig.level, 1.25f);  // peak 1.25 × L1
    EXPECT_EQ(rig.framesIn(envstage::peak), 1);
    rig.stage = envstage::start;  // a restart attacks from the level it has
    rig.level = 0.625f;
    rig.framesIn(envstage::start);
    EXPECT_EQ(rig.framesIn(envstage::attack), 27);
}

TEST(EnvelopeStages, EdgesOfTheMoveToL2) {
    EnvelopeRig zero;  // L1 = 0: the first attack frame overshoots, is set back, moves on
    zero.stage = envstage::attack;
    EXPECT_EQ(zero.framesIn(envstage::attack), 1);
    EXPECT_EQ(zero.level, 0.0f);

    EnvelopeRig rising;  // L1 0.5 < L2 0.6: peak 0.625, and the rise is over in one frame
    rising.params[param::envl1] = 0.5f;
    rising.params[param::envl2] = 0.6f;
    rising.framesIn(envstage::start);
    rising.framesIn(envstage::attack);
    EXPECT_FLOAT_EQ(rising.level, 0.625f);
    rising.framesIn(envstage::peak);
    EXPECT_EQ(rising.framesIn(envstage::towardsL2), 1);
    EXPECT_EQ(rising.level, 0.6f);

    EnvelopeRig falling;  // envt2 0 still falls at the pace of T(23) = 25.7 ms per unit
    falling.params[param::envl1] = 1.0f;
    falling.stage = envstage::towardsL2;
    falling.level = 1.25f;
    EXPECT_NEAR(falling.framesIn(envstage::towardsL2), 1.25 * (0.0257 * 44100.0 + 1.0), 15.0);
    EXPECT_EQ(falling.stage, envstage::sustain);
}

TEST(EnvelopeStages, SustainSettlesJustBelowL3AndReleaseEndsAtExactlyZero) {
    EnvelopeRig sustain;
    sustain.params[param::envl3] = 0.5f;
    sustain.stage = envstage::sustain;
    sustain.level = 1.0f;
    sustain.framesIn(envstage::sustain, 60.0, 44100);
    // Below L3 by about 1e-7 / cSustain (0.0235 at envt3 0); the float level stops a little
    // short of that, where a step gets smaller than half its last place.
    const double gap = 1e-7 / 0.023529;
    EXPECT_NEAR(0.5 - sustain.level, gap, 0.2 * gap);

    for (const float envt4 : {0.0f, 0.4f}) {
        EnvelopeRig release;
        release.params[param::envt4] = envt4;
        release.stage = envstage::release;
        release.level = 1.0f;
        release.framesIn(envstage::release, 60.0, 1000000);
        EXPECT_EQ(release.level, 0.0f) << envt4;  // not an endless approach
    }
}

TEST(EnvelopeTime, IndexComesFromTheDoubleProduct) {
    // 100/127 in single precision times 127 is 99.9999977: index 99, not 100.
    const float panel100 = static_cast<float>(100.0 / 127.0);
    EXPECT_EQ(timeCoefficient(envTimeTable(), panel100, 44100.0),
              static_cast<float>(1.0 / (envTimeTable()[99] * 44100.0 + 1.0)));
    EXPECT_EQ(timeCoefficient(envTimeTable(), -3.0f, 44100.0),
              timeCoefficient(envTimeTable(), 0.0f, 44100.0));
}
