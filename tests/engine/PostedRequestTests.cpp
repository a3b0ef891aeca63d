// Requests from other threads reach the voices only at the start of the audio thread's next
// block; this is what keeps voice state single-threaded.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/PluginHarness.h"

namespace {

using testing_support::PluginHarness;
using testing_support::noteOnAt;

TEST(PostedRequests, AllNotesOffIsCarriedOutAtTheNextBlock) {
    PluginHarness plugin;
    plugin.send({noteOnAt(0, 60)});
    // A block of zero frames still starts a block, so the note-on is taken here.
    plugin.process(0);
    plugin.engine().requestAllNotesOff();
    // The request is only posted, so voice 0 has not reached stage 5 yet.
    EXPECT_NE(5, plugin.engine().voice(0).envStage);
    plugin.process(0);
    EXPECT_EQ(5, plugin.engine().voice(0).envStage);
}

TEST(PostedRequests, AChordMemoryIsVisibleAtOnceAndTakenAtTheNextBlock) {
    PluginHarness plugin;
    ChordMemory memory;
    memory.count = 2;
    memory.notes = {0, 12, 0, 0, 0, 0};
    plugin.engine().requestChordMemory(memory);
    EXPECT_EQ(memory, plugin.engine().currentChordMemory());
    // The engine's own chord memory keeps its earlier count of 3 until the next block takes the
    // request.
    EXPECT_EQ(3, plugin.engine().chordMemory().count);
    plugin.process(0);
    EXPECT_EQ(memory, plugin.engine().chordMemory());
    EXPECT_EQ(memory, plugin.engine().currentChordMemory());
}

TEST(PostedRequests, ReleaseComesBeforeTheNewChordSoTheOldChordVoicesAreReleased) {
    PluginHarness plugin;
    // Parameter 47 at 1.0 makes one key sound three voices, as the check below shows.
    plugin->setParameter(47, 1.0f);
    plugin.process(64);
    plugin.send({noteOnAt(0, 60)});
    plugin.process(0);
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(plugin.engine().voice(k).active);
    ChordMemory single;
    single.count = 1;
    single.notes = {0, 0, 0, 0, 0, 0};
    // What a patch load does: release the notes, then bring its chord memory.
    plugin.engine().requestAllNotesOff();
    plugin.engine().requestChordMemory(single);
    // Both requests are taken at this one block, and all three voices of the old chord must reach
    // stage 5, so the release is carried out before the one-note memory replaces the three-note
    // one.
    plugin.process(0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(5, plugin.engine().voice(k).envStage) << k;
}

TEST(PostedRequests, AHostThreadHammeringRequestsWhileBlocksRender) {
    PluginHarness plugin;
    std::atomic<bool> stop{false};
    // While the main thread renders, this thread keeps posting both requests, reading the chord
    // memory and setting parameters 0 to 58.
    std::thread requester([&] {
        ChordMemory memory;
        int round = 0;
        while (!stop.load()) {
            plugin.engine().requestAllNotesOff();
            // round % 7 gives counts from 0 to 6.
            memory.count = round % 7;
            memory.notes = {0, round % 12, 7, 0, 0, 0};
            plugin.engine().requestChordMemory(memory);
            (void)plugin.engine().currentChordMemory();
            plugin->setParameter(round % 59, 0.5f);
            ++round;
        }
    });
    plugin->setParameter(47, 1.0f);
    for (int block = 0; block < 400; ++block) {
        plugin.send({noteOnAt(block % 64, 40 + block % 40), noteOnAt(100, 50)});
        plugin.process(128);
    }
    stop.store(true);
    requester.join();
    // After the thread stops, one empty block takes the last posted chord memory, so the engine's
    // copy must then equal the last one requested.
    plugin.process(0);
    const ChordMemory last = plugin.engine().currentChordMemory();
    EXPECT_EQ(last, plugin.engine().chordMemory());
}

}  // namespace
