// The parameter transfer: what each parameter reaches the engine and the voices as, and when.
#include <gtest/gtest.h>

#include "support/PluginHarness.h"

namespace {

using testing_support::PluginHarness;
using testing_support::pitchBendAt;

// Turns panel position k of a switch with `max` steps into the value `setParameter` takes,
// dividing in double before narrowing; for example, k = 1 of 3 gives 0.3333333, which the engine
// must still read back as exactly 1.
float normalised(int k, int max) {
    return static_cast<float>(static_cast<double>(k) / max);
}

TEST(ParameterTransfer, SwitchesArriveAsWholePanelPositions) {
    PluginHarness plugin;
    struct Switch {
        int index, max;
    };
    // Each pair is a parameter index and its highest panel position. Every position from 0 up to
    // that highest is sent in turn, and each must reach both the engine copy and voice 15 as a
    // whole number.
    for (Switch s : {Switch{0, 3}, {3, 3}, {5, 12}, {6, 3}, {7, 5}, {8, 5}, {9, 3}, {10, 3}, {13, 3}, {17, 3}, {22, 3}}) {
        for (int k = 0; k <= s.max; ++k) {
            plugin->setParameter(s.index, normalised(k, s.max));
            plugin.process(64);
            ASSERT_EQ(static_cast<float>(k), plugin.engine().parameter(s.index)) << s.index << " at " << k;
            ASSERT_EQ(static_cast<float>(k), plugin.engine().voice(15).params[s.index]) << s.index << " at " << k;
        }
    }
    // Between two positions a switch falls to the lower one.
    plugin->setParameter(0, 0.5f);
    plugin.process(64);
    // 0.5 of a three-step switch is 1.5 positions, so the engine holds 1; 0.999 is 2.997
    // positions, so it holds 2 and never rounds up to 3.
    EXPECT_EQ(1.0f, plugin.engine().parameter(0));
    plugin->setParameter(0, 0.999f);
    plugin.process(64);
    EXPECT_EQ(2.0f, plugin.engine().parameter(0));
}

TEST(ParameterTransfer, PortamentoSettingsActOnEngineState) {
    PluginHarness plugin;
    // Parameter 37 at 0.99 must still give mode 0, and only 1.0 gives mode 1; parameter 36 at 0.5
    // gives a time of 63.5, half of 127.
    plugin->setParameter(37, 0.99f);
    plugin->setParameter(36, 0.5f);
    plugin.process(64);
    EXPECT_EQ(0, plugin.engine().currentPortamentoMode());
    EXPECT_EQ(63.5, plugin.engine().currentPortamentoTime());
    plugin->setParameter(37, 1.0f);
    plugin.process(64);
    EXPECT_EQ(1, plugin.engine().currentPortamentoMode());
    // Slots acting on engine state are not written into the parameter copies.
    EXPECT_EQ(0.0f, plugin.engine().parameter(36));
    EXPECT_EQ(0.0f, plugin.engine().parameter(43));
}

TEST(ParameterTransfer, PulseWidthAndLevelApproachATenthOfTheWayPerSegment) {
    PluginHarness plugin;
    plugin->setParameter(11, 1.0f);
    plugin->setParameter(21, 1.0f);
    // Each segment closes a tenth of the gap left between the value and the target 1, so after n
    // segments the value is 1 - 0.9^n.
    const double expected[] = {0.1, 0.19, 0.271, 0.3439};
    for (double want : expected) {
        plugin.process(128);
        EXPECT_NEAR(want, plugin.engine().parameter(11), 1e-6);
        EXPECT_NEAR(want, plugin.engine().parameter(21), 1e-6);
        // Voice 7's copy carries the smoothed value, not the raw target.
        EXPECT_EQ(plugin.engine().parameter(11), plugin.engine().voice(7).params[11]);
    }
}

TEST(ParameterTransfer, TheSmoothersStepOncePerSegmentNotPerBlock) {
    PluginHarness plugin;
    plugin->setParameter(11, 1.0f);
    // Two events split the block into three segments.
    plugin.send({pitchBendAt(100, 8192), pitchBendAt(200, 8192)});
    // The two events make three segments and so three steps, giving 1 - 0.9^3 = 0.271, even though
    // only one block is processed.
    plugin.process(512);
    EXPECT_NEAR(0.271, plugin.engine().parameter(11), 1e-6);
}

TEST(ParameterTransfer, CutoffChangesReachTheCopyAtTheNextSegmentUnsmoothed) {
    PluginHarness plugin;
    plugin.process(64);
    EXPECT_EQ(1.0f, plugin.engine().parameter(14));
    plugin->setParameter(14, 0.25f);
    plugin.process(64);
    // Unlike parameters 11 and 21, the new value is taken whole at the next segment, with no
    // tenth-of-the-way step.
    EXPECT_EQ(0.25f, plugin.engine().parameter(14));
}

TEST(ParameterTransfer, KeyFollowAtZeroAlternatesBetweenPlusAndMinusTenToTheMinusEight) {
    PluginHarness plugin;
    for (int segment = 0; segment < 6; ++segment) {
        plugin.process(32);
        // With parameter 19 left at zero, each 32-frame block is one segment, and the copy flips
        // sign every segment, starting at +1e-8.
        const float expected = segment % 2 == 0 ? 1e-8f : -1e-8f;
        EXPECT_NEAR(expected, plugin.engine().parameter(19), 1e-15) << segment;
    }
    plugin->setParameter(19, 0.5f);
    plugin.process(32);
    EXPECT_NEAR(0.5, plugin.engine().parameter(19), 1e-7);
}

TEST(ParameterTransfer, PlainValuesArriveUnchangedInEveryVoice) {
    PluginHarness plugin;
    const int plain[] = {1, 2, 4, 12, 15, 16, 18, 20, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 55, 56, 57, 58};
    // Each index gets its own value, 0.3 plus a thousandth of the index, so a value landing in the
    // wrong slot fails the check.
    for (int index : plain) plugin->setParameter(index, 0.3f + index * 0.001f);
    plugin.process(16);
    for (int index : plain) {
        EXPECT_EQ(0.3f + index * 0.001f, plugin.engine().parameter(index)) << index;
        for (int v = 0; v < 16; ++v) ASSERT_EQ(plugin.engine().parameter(index), plugin.engine().voice(v).params[index]);
    }
}

TEST(ParameterTransfer, BenderRangePositionsAreSemitones) {
    PluginHarness plugin;
    for (int semitones : {5, 7, 10}) {
        // Position 7 of 12 is sent as 7/12, and the engine must read it back as 7.
        plugin->setParameter(5, normalised(semitones, 12));
        plugin.process(16);
        EXPECT_EQ(static_cast<float>(semitones), plugin.engine().parameter(5));
    }
}

}  // namespace
