// The host's answers to a plug-in's requests, as the probe plug-in receives them: which
// instance a request reaches, identity and capability texts, recorded edits, time info.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "support/AllocationCounter.h"
#include "ProbeSupport.h"

namespace {

using probe::HostCall;

// Fills a HostCall and has the probe send it to its own host through askHostFromProbe, then
// returns the host's answer. Arguments not given default to null and zero.
VstIntPtr ask(VstInstance& plugin, VstInt32 opcode, void* ptr = nullptr, VstInt32 index = 0, VstIntPtr value = 0) {
    HostCall call;
    call.opcode = opcode;
    call.ptr = ptr;
    call.index = index;
    call.value = value;
    return askHostFromProbe(plugin, call);
}

// Two probes loaded with different options show that each request is answered from its own
// instance's host, not from shared state.
TEST(HostCallbacks, EveryRequestReachesTheHostOfItsOwnInstance) {
    HostOptions first;
    first.sampleRateHz = 48000.0;
    first.blockSizeFrames = 333;
    HostOptions second;
    second.sampleRateHz = 96000.0;
    second.blockSizeFrames = 777;
    LoadedProbe a = loadProbe(first);
    LoadedProbe b = loadProbe(second);
    ASSERT_TRUE(a.instance && b.instance && a.log && b.log);

    // While the entry point ran, requests with no effect and with the not yet returned
    // effect went to the host under construction.
    EXPECT_EQ(a.log->construction.blockSizeWithNullEffect, 333);
    EXPECT_EQ(a.log->construction.sampleRateWithOwnEffect, 48000);
    EXPECT_EQ(b.log->construction.blockSizeWithNullEffect, 777);
    EXPECT_EQ(b.log->construction.sampleRateWithOwnEffect, 96000);

    // Afterwards the host's pointer in resvd1 identifies each effect.
    EXPECT_EQ(a.instance->effect()->resvd1, reinterpret_cast<VstIntPtr>(&a.instance->host()));
    EXPECT_EQ(b.instance->effect()->resvd1, reinterpret_cast<VstIntPtr>(&b.instance->host()));
    // Changing a's block size must leave b's answer alone, and changing b's rate below must leave
    // a's alone.
    a.instance->setBlockSize(64);
    EXPECT_EQ(ask(*a.instance, audioMasterGetBlockSize), 64);
    EXPECT_EQ(ask(*b.instance, audioMasterGetBlockSize), 777);
    b.instance->setSampleRate(22050.0);
    EXPECT_EQ(ask(*a.instance, audioMasterGetSampleRate), 48000);
    EXPECT_EQ(ask(*b.instance, audioMasterGetSampleRate), 22050);
    // Each count is two: the request made while the entry point ran, plus the one asked here.
    EXPECT_EQ(a.instance->host().requestCount(audioMasterGetBlockSize), 2u);
    EXPECT_EQ(b.instance->host().requestCount(audioMasterGetBlockSize), 2u);

    // Outside a construction a request without an effect gets the defaults of no instance.
    HostCall anonymous;
    anonymous.opcode = audioMasterGetSampleRate;
    anonymous.nullEffect = true;
    // The answer is 44100, which is neither instance's rate.
    EXPECT_EQ(askHostFromProbe(*a.instance, anonymous), 44100);
    anonymous.opcode = audioMasterVersion;
    EXPECT_EQ(askHostFromProbe(*a.instance, anonymous), kVstVersion);
}

TEST(HostCallbacks, AnswersIdentityCapabilityAndWindowRequests) {
    LoadedProbe p = loadProbe();
    ASSERT_TRUE(p.instance);
    VstInstance& plugin = *p.instance;

    // The buffer is filled with 'x' so STREQ fails unless the host writes a terminated string over
    // it.
    char text[80];
    std::fill(std::begin(text), std::end(text), 'x');
    EXPECT_EQ(ask(plugin, audioMasterGetVendorString, text), 1);
    EXPECT_STREQ(text, "Velmora Host");
    EXPECT_EQ(ask(plugin, audioMasterGetProductString, text), 1);
    EXPECT_STREQ(text, "velmora-host");
    EXPECT_EQ(ask(plugin, audioMasterVersion), kVstVersion);

    for (const char* yes : {"sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo", "sizeWindow"})
        EXPECT_EQ(ask(plugin, audioMasterCanDo, const_cast<char*>(yes)), 1) << yes;
    // Matching is exact: "sendVstMidiEvents" is refused while "sendVstMidiEvent" is accepted. The
    // empty text and a null pointer are refused too.
    for (const char* no : {"sendVstMidiEvents", "receiveVstEvents", "offline", "openFileSelector", ""})
        EXPECT_EQ(ask(plugin, audioMasterCanDo, const_cast<char*>(no)), 0) << no;
    EXPECT_EQ(ask(plugin, audioMasterCanDo, nullptr), 0);

    // The requested width travels in index and the height in value.
    EXPECT_EQ(ask(plugin, audioMasterSizeWindow, nullptr, 990, 430), 1);
    EXPECT_EQ(plugin.host().requestedWindowWidth(), 990);
    EXPECT_EQ(plugin.host().requestedWindowHeight(), 430);
    EXPECT_EQ(ask(plugin, audioMasterUpdateDisplay), 1);
    EXPECT_EQ(ask(plugin, audioMasterIOChanged), 1);
    EXPECT_EQ(ask(plugin, audioMasterGetDirectory), 0);
    EXPECT_EQ(ask(plugin, audioMasterOpenFileSelector), 0);
    // An unknown opcode is answered with 0.
    EXPECT_EQ(ask(plugin, 12345), 0);
    // Ten requests in all: four answered yes, five answered no, and the null pointer.
    EXPECT_EQ(plugin.host().requestCount(audioMasterCanDo), 10u);
}

TEST(HostCallbacks, RecordsEditGesturesFromConcurrentThreadsInEachThreadsOrder) {
    LoadedProbe p = loadProbe();
    ASSERT_TRUE(p.instance);
    // Four threads make 500 gestures each, and every gesture records begin, automate and end,
    // which gives 6000 records.
    probe::EditGestures request{4, 500};
    p.instance->dispatch(effVendorSpecific, probe::kVendorIndex, probe::kEditFromThreads, &request);

    const std::vector<EditRecord> records = p.instance->host().edits().snapshot();
    ASSERT_EQ(records.size(), 4u * 500u * 3u);
    EXPECT_EQ(p.instance->host().edits().dropped(), 0u);
    std::map<int32_t, std::vector<EditRecord>> byThread;
    // The records are grouped by index, and four groups are expected, so each thread uses its own
    // index. Threads interleave, so only the order within each thread is checked.
    for (const EditRecord& r : records) byThread[r.index].push_back(r);
    ASSERT_EQ(byThread.size(), 4u);
    for (const auto& [thread, own] : byThread) {
        ASSERT_EQ(own.size(), 1500u);
        for (size_t g = 0; g < 500; ++g) {
            EXPECT_EQ(own[3 * g].kind, EditKind::beginEdit) << "thread " << thread << " gesture " << g;
            EXPECT_EQ(own[3 * g + 1].kind, EditKind::automate);
            // Gesture g automates to g / 500. For example, gesture 250 gives 0.5.
            EXPECT_FLOAT_EQ(own[3 * g + 1].value, static_cast<float>(g) / 500.0f);
            EXPECT_EQ(own[3 * g + 2].kind, EditKind::endEdit);
        }
    }
    p.instance->host().edits().clear();
    EXPECT_TRUE(p.instance->host().edits().snapshot().empty());
}

TEST(HostCallbacks, TimeInfoFollowsTheProcessedFramesAtTheHostsRateAndTempo) {
    LoadedProbe p = loadProbe();
    ASSERT_TRUE(p.instance && p.log);
    VstInstance& plugin = *p.instance;
    plugin.open();
    plugin.setSampleRate(48000.0);
    plugin.setBlockSize(24000);
    plugin.resume();
    // The sizes include blocks of 1 and 0 frames, and samplePos must advance by exactly each
    // block's count. The seven sizes total 96000 frames.
    const int32_t frames[] = {24000, 100, 1, 0, 24000, 23899, 24000};
    for (int32_t n : frames) {
        plugin.processEvents({});
        ASSERT_TRUE(plugin.process(n));
    }
    ASSERT_EQ(p.log->blockCount, 7);

    double expectedPos = 0.0;
    for (int k = 0; k < 7; ++k) {
        const probe::Block& block = p.log->blocks[k];
        ASSERT_TRUE(block.timeInfoPresent);
        const VstTimeInfo& t = block.timeInfo;
        EXPECT_DOUBLE_EQ(t.samplePos, expectedPos) << "block " << k;
        EXPECT_DOUBLE_EQ(t.sampleRate, 48000.0);
        EXPECT_DOUBLE_EQ(t.tempo, 120.0);
        // Two quarter notes per second at 120 BPM.
        EXPECT_DOUBLE_EQ(t.ppqPos, expectedPos / 48000.0 * 2.0);
        // In 4/4 a bar is four quarter notes, so the bar start is ppqPos rounded down to a
        // multiple of 4. For example, block 6 starts at 72000 frames, giving ppq 3 and a bar start
        // of 0.
        EXPECT_DOUBLE_EQ(t.barStartPos, std::floor(t.ppqPos / 4.0) * 4.0);
        EXPECT_EQ(t.timeSigNumerator, 4);
        EXPECT_EQ(t.timeSigDenominator, 4);
        const VstInt32 needed = kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | kVstTimeSigValid;
        EXPECT_EQ(t.flags & needed, needed);
        // Level 2 is the real-time level. Asked from the test thread below, the level is 1.
        EXPECT_EQ(block.processLevel, 2) << "inside processReplacing the thread is the real-time one";
        expectedPos += frames[k];
    }
    EXPECT_EQ(ask(plugin, audioMasterGetCurrentProcessLevel), 1);
    // Asked outside processing, the time is where the next block starts.
    auto* now = reinterpret_cast<const VstTimeInfo*>(ask(plugin, audioMasterGetTime));
    ASSERT_NE(now, nullptr);
    // The 96000 frames are two seconds at 48 kHz, which at 120 BPM is four quarter notes, so the
    // next bar starts at 4.
    EXPECT_DOUBLE_EQ(now->samplePos, 96000.0);
    EXPECT_DOUBLE_EQ(now->ppqPos, 4.0);
    EXPECT_DOUBLE_EQ(now->barStartPos, 4.0);
}

TEST(HostCallbacks, ABlockWithEventsAndTimeInfoAllocatesNothing) {
    LoadedProbe p = loadProbe();
    ASSERT_TRUE(p.instance);
    VstInstance& plugin = *p.instance;
    plugin.open();
    plugin.setBlockSize(512);
    plugin.resume();
    // The events sit at the start, the middle and the last frame of a 512-frame block.
    const MidiEvent events[] = {{0, noteOnBytes(0, 60, 100)}, {300, noteOffBytes(0, 60)}, {511, {0xE0, 0, 64}}};

    // The counter sees allocations at all: a string too long for its inline buffer.
    const uint64_t counterCheck = allocationCount();
    // The length is over 100 characters, more than a common standard library's small-string buffer
    // holds, so building the string must allocate.
    const std::string longText(static_cast<size_t>(100 + counterCheck % 7), 'x');
    ASSERT_GT(allocationCount(), counterCheck) << longText.size();

    const uint64_t before = allocationCount();
    // 200 blocks, each with events and a time request, must leave the count unchanged, including
    // any allocation made inside the probe.
    for (int block = 0; block < 200; ++block) {
        plugin.processEvents(events);
        plugin.process(512);
    }
    EXPECT_EQ(allocationCount() - before, 0u);
    // One time request per block shows that the time-info path ran in every measured block.
    EXPECT_EQ(plugin.host().requestCount(audioMasterGetTime), 200u);
}

}  // namespace
