// Events reach the plug-in in the block that holds their frame, at the right offset and in
// time order, whatever the block size; checked from the probe's log and from its impulses.
#include <gtest/gtest.h>

#include "ProbeSupport.h"
#include "host/BlockRenderer.h"

namespace {

constexpr int64_t kRenderFrames = 200003;

class EventsAcrossBlocks : public testing::TestWithParam<int32_t> {};

TEST_P(EventsAcrossBlocks, ArriveInTheirBlockAtTheirOffsetInOrder) {
    const int32_t blockSize = GetParam();
    // Both ends of blocks of every size tested, two events on one frame, the render's last
    // frame, and one just past the end that must never be sent.
    const std::vector<TimedMidiEvent> timeline = {
        {150001, noteOnBytes(0, 64, 127)}, {0, noteOnBytes(0, 60, 100)}, {0, {0xB0, 7, 90}},
        {6, noteOffBytes(0, 60)},         {7, noteOnBytes(1, 61, 50)},  {511, {0xE0, 0, 64}},
        {512, noteOnBytes(0, 62, 10)},    {99999, {0xD0, 40, 0}},       {100000, noteOffBytes(1, 61)},
        {kRenderFrames - 1, noteOffBytes(0, 64)}, {kRenderFrames, noteOnBytes(0, 70, 70)},
    };
    EventSchedule schedule(timeline);
    const std::vector<TimedMidiEvent>& sorted = schedule.events();
    ASSERT_EQ(sorted[1].bytes[0], 0xB0) << "events on one frame keep their given order";

    LoadedProbe p = loadProbe();
    ASSERT_TRUE(p.instance && p.log);
    p.instance->open();
    p.instance->setBlockSize(blockSize);
    p.instance->resume();
    const std::vector<std::vector<float>> out = renderAll(*p.instance, schedule, kRenderFrames);
    ASSERT_EQ(out.size(), 2u);
    ASSERT_EQ(out[0].size(), static_cast<size_t>(kRenderFrames));
    EXPECT_EQ(p.log->blockCount, static_cast<int>((kRenderFrames + blockSize - 1) / blockSize));

    ASSERT_EQ(p.log->eventCount, static_cast<int>(sorted.size()) - 1);
    std::vector<float> expectedLeft(static_cast<size_t>(kRenderFrames), 0.0f);
    for (int i = 0; i < p.log->eventCount; ++i) {
        const probe::Event& got = p.log->events[i];
        const TimedMidiEvent& want = sorted[static_cast<size_t>(i)];
        SCOPED_TRACE("event at frame " + std::to_string(want.frame));
        EXPECT_EQ(got.block, want.frame / blockSize);
        EXPECT_EQ(got.deltaFrames, want.frame % blockSize);
        EXPECT_EQ(got.type, kVstMidiType);
        EXPECT_EQ(got.byteSize, static_cast<VstInt32>(sizeof(VstMidiEvent)));
        EXPECT_EQ(std::vector<uint8_t>(got.bytes, got.bytes + 3), std::vector<uint8_t>(want.bytes.begin(), want.bytes.end()));
        const bool noteOn = (want.bytes[0] & 0xF0) == 0x90 && want.bytes[2] > 0;
        expectedLeft[static_cast<size_t>(want.frame)] +=
            noteOn ? static_cast<float>(want.bytes[2]) / 127.0f : probe::kOtherImpulse;
    }
    // The probe plays each event at the frame it arrived for, so its output shows where the
    // events landed on the timeline.
    for (int64_t f = 0; f < kRenderFrames; ++f)
        ASSERT_FLOAT_EQ(out[0][static_cast<size_t>(f)], expectedLeft[static_cast<size_t>(f)]) << "frame " << f;
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, EventsAcrossBlocks, testing::Values(1, 7, 512, 4096, 100000),
                         [](const testing::TestParamInfo<int32_t>& blockSize) {
                             return "Block" + std::to_string(blockSize.param);
                         });

TEST(EventSchedule, HandsOutEachEventOnceAndMovesEarlyEventsToTheStart) {
    EventSchedule schedule({{-5, {0x90, 1, 1}}, {3, {0x90, 2, 2}}, {10, {0x90, 3, 3}}});
    std::vector<MidiEvent> out;
    schedule.takeBlock(0, 4, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].deltaFrames, 0);
    EXPECT_EQ(out[1].deltaFrames, 3);
    out.clear();
    schedule.takeBlock(0, 4, out);  // asked again: already handed out
    EXPECT_TRUE(out.empty());
    schedule.takeBlock(4, 0, out);
    EXPECT_TRUE(out.empty());
    schedule.takeBlock(11, 5, out);  // a block past frame 10 skips it
    EXPECT_TRUE(out.empty());
    schedule.rewind();
    schedule.takeBlock(8, 3, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].deltaFrames, 2);
    EXPECT_EQ(schedule.lastFrame(), 10);
}

}  // namespace
