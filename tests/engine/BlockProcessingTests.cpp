// Block processing: event storage and order, segments between offsets, the silence gate,
// the master volume smoother and the counters, and blocks of any length.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/PluginHarness.h"

namespace {

using testing_support::PluginHarness;
using testing_support::TestMidi;
using testing_support::controllerAt;
using testing_support::noteOnAt;
using testing_support::pitchBendAt;

// The pitch-bend field keeps the last value handled, which tells the handling order.
int32_t lastBend(PluginHarness& plugin) {
    // The field is atomic, so it is read with load().
    return plugin.engine().controllers.pitchBend.load();
}

TEST(EventStorage, EqualOffsetsKeepTheHostsOrderAndNoEmptySegmentIsRendered) {
    PluginHarness plugin;
    // Parameter 11 moves a tenth of the remaining way toward 1 once per segment, from 0: 0.1, 0.19
    // and 0.271 after one, two and three segments.
    plugin->setParameter(11, 1.0f);  // dcopwm steps once per segment: it counts segments
    // Sorted by offset with ties in host order, the events run 2000 at 0, then 1000 and 3000 at
    // 100, so 3000 is handled last.
    plugin.send({pitchBendAt(100, 1000), pitchBendAt(0, 2000), pitchBendAt(100, 3000)});
    plugin.process(512);
    EXPECT_EQ(3000, lastBend(plugin));
    EXPECT_NEAR(0.19, plugin.engine().parameter(11), 1e-6);  // segments 0..99 and 100..511
}

TEST(EventStorage, AnEventAtOffsetZeroIsHandledBeforeAnythingRenders) {
    PluginHarness plugin;
    plugin.send({pitchBendAt(0, 16383)});
    plugin.process(64);
    EXPECT_NEAR(16383 / 16384.0, plugin.engine().currentPitchBend(), 1e-7);
}

TEST(EventStorage, OnlyTheFirst256EventsOfACallAreKeptThenSorted) {
    PluginHarness plugin;
    std::vector<TestMidi> events;
    // Offsets run 299 down to 0 while values run 0 up to 299. Only the first 256 are kept (offsets
    // 299..44), then sorted ascending, so offset 299, value 0, is handled last.
    for (int i = 0; i < 300; ++i) events.push_back(pitchBendAt(299 - i, i));
    plugin.send(events);
    plugin.process(512);
    // Kept: host events 0..255 at offsets 299..44; the latest offset, 299, is event 0.
    EXPECT_EQ(0, lastBend(plugin));

    events.clear();
    // In ascending order the kept events are 0..255, and 255 comes last.
    for (int i = 0; i < 300; ++i) events.push_back(pitchBendAt(i, i));
    plugin.send(events);
    plugin.process(512);
    EXPECT_EQ(255, lastBend(plugin));
}

TEST(EventStorage, ASecondCallBeforeTheBlockReplacesTheFirst) {
    PluginHarness plugin;
    plugin.send({pitchBendAt(10, 100)});
    plugin.send({pitchBendAt(10, 200)});
    plugin.process(64);
    EXPECT_EQ(200, lastBend(plugin));
    plugin.send({pitchBendAt(10, 300)});
    // An empty list also replaces the stored one, so the 300 is dropped and the bend stays at 200.
    plugin.send({});
    plugin.process(64);
    EXPECT_EQ(200, lastBend(plugin));
}

TEST(EventStorage, EventsBelongToOneBlockOnly) {
    PluginHarness plugin;
    plugin->setParameter(11, 1.0f);
    plugin.send({pitchBendAt(100, 1000)});
    plugin.process(512);
    plugin.process(512);
    // Two segments, then one: 0.1, 0.19, then 0.271.
    EXPECT_NEAR(0.271, plugin.engine().parameter(11), 1e-6);
}

TEST(EventStorage, OffsetsAtOrPastTheEndAreHandledAtTheEndOfTheBlock) {
    PluginHarness plugin;
    plugin->setParameter(11, 1.0f);
    // 2000 coming last means the -5 event acts first, as at frame 0. Offsets 512 and 100000 act at
    // the end in host order, so no split is made and only one segment renders.
    plugin.send({pitchBendAt(512, 1000), pitchBendAt(100000, 2000), pitchBendAt(-5, 3000)});
    plugin.process(512);
    EXPECT_EQ(2000, lastBend(plugin));
    EXPECT_NEAR(0.1, plugin.engine().parameter(11), 1e-6);  // one segment only
}

TEST(EventStorage, SysexAndNullEventsAreSkippedAndANullListStoresNothing) {
    PluginHarness plugin;
    VstMidiSysexEvent sysex{};
    sysex.type = kVstSysExType;
    sysex.deltaFrames = 3;
    VstMidiEvent bend{};
    bend.type = kVstMidiType;
    bend.deltaFrames = 5;
    bend.midiData[0] = static_cast<char>(0xE0);
    bend.midiData[1] = 0x11;
    bend.midiData[2] = 0x22;
    // Laid out like VstEvents but with room for three pointers, since the SDK struct declares only
    // two.
    struct {
        VstInt32 numEvents;
        VstIntPtr reserved;
        VstEvent* events[3];
    } list{3, 0, {reinterpret_cast<VstEvent*>(&sysex), nullptr, reinterpret_cast<VstEvent*>(&bend)}};
    EXPECT_EQ(1, plugin->processEvents(reinterpret_cast<VstEvents*>(&list)));
    plugin.process(64);
    // A pitch bend is built as second data byte * 128 + first: 0x22 * 128 + 0x11.
    EXPECT_EQ(0x22 * 128 + 0x11, lastBend(plugin));
    EXPECT_EQ(1, plugin->processEvents(nullptr));
}

TEST(Blocks, LongHostBlocksRenderInSegmentsOfAtMost44100Frames) {
    struct Case {
        int32_t frames;
        double pwmAfterOneBlock;
    };
    // Segments are at most 44100 frames: 44100 is one, 44101 and 88200 two, 100000 three (44100 +
    // 44100 + 11800).
    for (Case c : {Case{44100, 0.1}, Case{44101, 0.19}, Case{88200, 0.19}, Case{100000, 0.271}}) {
        PluginHarness plugin;
        plugin->setParameter(11, 1.0f);
        plugin.process(c.frames);
        EXPECT_NEAR(c.pwmAfterOneBlock, plugin.engine().parameter(11), 1e-6) << c.frames;
        EXPECT_EQ(static_cast<size_t>(c.frames), plugin.left.size());
    }
}

TEST(Blocks, AnyLengthFrom1To100000IsRenderedWithinItsBuffers) {
    PluginHarness plugin;
    plugin.send({noteOnAt(0, 60), noteOnAt(0, 64)});
    for (int32_t frames : {1, 2, 3, 31, 512, 4096, 44099, 44100, 44101, 65536, 100000}) {
        // Guard samples on both sides of each buffer must survive.
        std::vector<float> left(static_cast<size_t>(frames) + 2, 7.0f);
        std::vector<float> right(static_cast<size_t>(frames) + 2, 7.0f);
        // Each pointer starts one sample into its buffer, leaving a 7.0 guard before and after the
        // frames.
        float* outputs[2] = {left.data() + 1, right.data() + 1};
        // Events at the middle and the last frame make each block split into segments.
        plugin.send({noteOnAt(frames / 2, 67), pitchBendAt(frames - 1, 9000)});
        plugin->processReplacing(nullptr, outputs, frames);
        EXPECT_EQ(7.0f, left.front());
        EXPECT_EQ(7.0f, left.back());
        EXPECT_EQ(7.0f, right.front());
        EXPECT_EQ(7.0f, right.back());
    }
}

TEST(Blocks, ZeroNegativeAndMissingBuffersAreHarmless) {
    PluginHarness plugin;
    plugin.process(0);
    float* outputs[2] = {nullptr, nullptr};
    // Null channel pointers, a null output array and a negative count must all return without
    // writing; left[0] stays 5.
    plugin->processReplacing(nullptr, outputs, 512);
    plugin->processReplacing(nullptr, nullptr, 512);
    float left[4] = {5, 5, 5, 5};
    float right[4] = {5, 5, 5, 5};
    float* real[2] = {left, right};
    plugin->processReplacing(nullptr, real, -3);
    EXPECT_EQ(5.0f, left[0]);
}

TEST(MasterVolume, TheSmootherTakesATenthOfTheRemainingDistanceOncePerBlock) {
    PluginHarness plugin;
    // Target is float(100/127); each block adds a tenth of the remaining distance, rounded to
    // float, e.g. 0.0787 after the first block.
    const double target = static_cast<float>(100.0 / 127.0);
    double value = 0.0;
    for (int block = 0; block < 5; ++block) {
        plugin.send({pitchBendAt(10, 8192), pitchBendAt(20, 8192)});  // extra segments do not matter
        plugin.process(256);
        value += static_cast<float>((target - value) / 10.0);
        EXPECT_DOUBLE_EQ(value, plugin.engine().masterVolume()) << block;
    }
    plugin.process(0);  // a block of no frames still counts as a block
    value += static_cast<float>((target - value) / 10.0);
    EXPECT_DOUBLE_EQ(value, plugin.engine().masterVolume());
}

TEST(SilenceGate, ClosesAfterTwoSecondsOfSilenceAndReopensAtTheNextNoteOn) {
    PluginHarness plugin;
    int32_t frames = 0;
    // The loop stops at 173 blocks, 88576 frames, the first count above 2 * 44100 = 88200.
    while (frames <= 2 * 44100) {
        plugin.process(512);
        frames += 512;
    }
    EXPECT_EQ(frames, plugin.engine().idleFrameCount());
    // Closed: nothing in the engine is updated any more.
    plugin->setParameter(14, 0.25f);
    plugin.send({pitchBendAt(0, 12000), controllerAt(0, 64, 127)});
    plugin.process(512);
    EXPECT_EQ(1.0f, plugin.engine().parameter(14));
    EXPECT_EQ(0, plugin.engine().currentSustain());
    // Events are still handled, but only a note-on reopens the gate.
    EXPECT_EQ(12000, lastBend(plugin));
    // A note-on of velocity 0 and other controllers do not reopen the gate.
    plugin.send({noteOnAt(100, 60, 0), controllerAt(100, 7, 10)});
    plugin.process(512);
    EXPECT_EQ(1.0f, plugin.engine().parameter(14));
    // A real note-on reopens it, and the pending parameter and pedal values are taken over.
    plugin.send({noteOnAt(100, 60)});
    plugin.process(512);
    EXPECT_EQ(0.25f, plugin.engine().parameter(14));
    EXPECT_EQ(1, plugin.engine().currentSustain());
}

TEST(MidiActivity, ATenthOfASecondAfterAnyEventThenCountedDownByBlocks) {
    // At 48000 Hz the counter starts at 10. An event sets it to 4800, a tenth of a second, and
    // each block subtracts its frames: 3800, then 800 after three more, then -200, where it stays.
    PluginHarness plugin(48000.0f);
    EXPECT_EQ(10, plugin.engine().midiActivityFrames.load());
    plugin.send({{5, 0xF8, 0, 0}});  // timing clock counts too
    plugin.process(1000);
    EXPECT_EQ(4800 - 1000, plugin.engine().midiActivityFrames.load());
    for (int i = 0; i < 3; ++i) plugin.process(1000);
    EXPECT_EQ(800, plugin.engine().midiActivityFrames.load());
    plugin.process(1000);
    EXPECT_EQ(-200, plugin.engine().midiActivityFrames.load());
    plugin.process(1000);
    EXPECT_EQ(-200, plugin.engine().midiActivityFrames.load());
}

TEST(SampleRate, UnusableHostRatesStillRenderFiniteSilence) {
    // Zero, negative, NaN and a huge rate each still have to give finite samples.
    for (float rate : {0.0f, -44100.0f, std::nanf(""), 1e12f}) {
        PluginHarness plugin(rate);
        plugin.send({noteOnAt(0, 60)});
        plugin.process(256);
        for (float s : plugin.left) ASSERT_TRUE(std::isfinite(s)) << rate;
    }
}

}  // namespace
