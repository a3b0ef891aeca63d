// Block processing heard at the output: events act at their exact frame, the silence gate
// stops and restarts the sound, and the master gain follows 2·s².
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/PluginHarness.h"
#include "support/SignalMeasure.h"

namespace {

using testing_support::PluginHarness;
using testing_support::noteOffAt;
using testing_support::noteOnAt;

// Below this the output is the voices' DC trackers answering their own alternating offsets.
constexpr float kQuiet = 1e-6f;

float peak(const std::vector<float>& samples, size_t from, size_t to) {
    float p = 0.0f;
    for (size_t i = from; i < to; ++i) p = std::max(p, std::fabs(samples[i]));
    return p;
}

size_t firstAudibleFrame(const std::vector<float>& samples) {
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) >= kQuiet) return i;
    }
    return samples.size();
}

// The master volume starts at 0 and takes about ten blocks to reach its value; 60 blocks stay
// well inside the two seconds after which the silence gate closes.
void settleMasterVolume(PluginHarness& plugin) {
    for (int i = 0; i < 60; ++i) plugin.process(512);
}

// Renders silent blocks until the silence gate has closed.
void closeSilenceGate(PluginHarness& plugin) {
    while (plugin.engine().idleFrameCount() <= 2 * 44100) plugin.process(512);
    plugin.process(512);
}

TEST(AudibleTiming, ANoteSoundsFromTheFrameOfItsEvent) {
    for (int32_t offset : {0, 1, 100, 255, 511}) {
        PluginHarness plugin;
        settleMasterVolume(plugin);
        plugin.send({noteOnAt(offset, 69, 127)});
        plugin.process(512);
        std::vector<float> block = plugin.left;
        plugin.process(512);
        block.insert(block.end(), plugin.left.begin(), plugin.left.end());
        EXPECT_EQ(static_cast<size_t>(offset), firstAudibleFrame(block)) << offset;
        EXPECT_GT(peak(block, offset + 64, offset + 512), 0.01f) << offset;
    }
}

TEST(AudibleTiming, EventsAtOneOffsetActInTheHostsOrder) {
    PluginHarness plugin;
    settleMasterVolume(plugin);
    // Off then on at frame 200 (host order) leaves the note sounding; on then off would not.
    plugin.send({noteOnAt(0, 60), noteOffAt(200, 60), noteOnAt(200, 60)});
    plugin.process(512);
    for (int i = 0; i < 10; ++i) plugin.process(512);
    EXPECT_GT(peak(plugin.left, 0, 512), 0.01f);
    plugin.send({noteOnAt(100, 60), noteOffAt(100, 60)});
    for (int i = 0; i < 10; ++i) plugin.process(512);
    // Released: what is left is the output DC tracker letting go of the note's offset.
    EXPECT_LT(peak(plugin.left, 0, 512), 1e-3f);
}

TEST(SilenceGate, AfterTwoSilentSecondsNothingRendersUntilANoteOnWhichSoundsFromItsFrame) {
    PluginHarness plugin;
    settleMasterVolume(plugin);
    plugin.send({noteOnAt(0, 60), noteOffAt(300, 60)});
    plugin.process(512);
    closeSilenceGate(plugin);
    EXPECT_EQ(0.0f, peak(plugin.left, 0, 512));  // not even the DC trackers' offsets
    plugin.send({noteOnAt(300, 64, 0), noteOffAt(310, 64)});
    plugin.process(512);
    EXPECT_EQ(0.0f, peak(plugin.left, 0, 512));
    plugin.send({noteOnAt(300, 64)});
    plugin.process(512);
    EXPECT_EQ(0.0f, peak(plugin.left, 0, 300));
    EXPECT_EQ(300u, firstAudibleFrame(plugin.left));
}

TEST(MasterVolume, TheGainIsTwiceTheSquareOfTheSmoothedVolume) {
    PluginHarness full, half;
    full->setParameter(43, 1.0f);
    half->setParameter(43, 0.5f);
    for (PluginHarness* plugin : {&full, &half}) plugin->send({noteOnAt(0, 57)});
    double lastRatio = 0.0;
    for (int block = 0; block < 300; ++block) {
        full.process(512);
        half.process(512);
        const double smoothedFull = static_cast<float>(full.engine().masterVolume());
        const double smoothedHalf = static_cast<float>(half.engine().masterVolume());
        const double expected = (smoothedHalf * smoothedHalf) / (smoothedFull * smoothedFull);
        for (size_t i = 0; i < 512; i += 37) {
            if (std::fabs(full.left[i]) < 1e-3f) continue;
            ASSERT_NEAR(expected, half.left[i] / full.left[i], 1e-5 * expected) << block << " " << i;
            lastRatio = half.left[i] / full.left[i];
        }
    }
    // Converged: half the volume is a quarter of the gain; full volume is a gain of 2.
    EXPECT_NEAR(0.25, lastRatio, 1e-5);
    EXPECT_NEAR(1.0, full.engine().masterVolume(), 1e-6);
}

TEST(MasterVolume, AtZeroEveryBlockIsSilentAndRaisingItWaitsForTheNextNote) {
    PluginHarness plugin;
    plugin->setParameter(43, 0.0f);
    plugin.send({noteOnAt(0, 60)});
    for (int i = 0; i < 200; ++i) plugin.process(512);
    EXPECT_GT(plugin.engine().idleFrameCount(), 2 * 44100);
    plugin->setParameter(43, 1.0f);
    for (int i = 0; i < 30; ++i) plugin.process(512);
    EXPECT_EQ(0.0f, peak(plugin.left, 0, 512));  // the held note stays unheard
    plugin.send({noteOnAt(0, 64)});
    for (int i = 0; i < 5; ++i) plugin.process(512);
    EXPECT_GT(peak(plugin.left, 0, 512), 0.01f);
}

}  // namespace
