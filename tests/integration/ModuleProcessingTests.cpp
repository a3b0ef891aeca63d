// Processing through the loaded module: blocks of any length, events at any offset, and
// buffers that are never written outside their frames.
#include <cmath>
#include <vector>

#include "ModuleSupport.h"

namespace {

using integration::loadVelmora;
using integration::startVelmora;

// Places 16 marker samples before and after the frames. data() points past the front guard, and
// guardsIntact compares both ends from the outside in, so any write past either edge of the frames
// is caught.
struct GuardedBuffer {
    static constexpr size_t kGuard = 16;
    static constexpr float kMark = 12345.0f;
    explicit GuardedBuffer(int32_t frames) : samples(static_cast<size_t>(frames) + 2 * kGuard, kMark) {}
    float* data() { return samples.data() + kGuard; }
    bool guardsIntact() const {
        for (size_t i = 0; i < kGuard; ++i) {
            if (samples[i] != kMark || samples[samples.size() - 1 - i] != kMark) return false;
        }
        return true;
    }
    std::vector<float> samples;
};

// Blocks run up to the announced maximum of 100000 frames. Each block gets a note-on at frame 0, a
// note-off at the last frame for a different key, and a pitch bend 50 frames past the end of the
// block. The key rises by one per block. Only the left channel is checked for non-finite samples.
TEST(ModuleProcessing, BlocksOfAnyLengthStayInsideTheirBuffers) {
    auto module = loadVelmora();
    auto velmora = startVelmora(*module, 44100.0, 100000);
    ASSERT_TRUE(velmora);
    int note = 40;
    for (int32_t frames : {1, 2, 17, 64, 511, 512, 513, 8192, 44099, 44100, 44101, 88200, 99999, 100000}) {
        GuardedBuffer left(frames), right(frames);
        float* outputs[2] = {left.data(), right.data()};
        const MidiEvent events[] = {MidiEvent{0, {0x90, static_cast<uint8_t>(note), 100}},
                                    MidiEvent{frames - 1, {0x80, static_cast<uint8_t>(note - 1), 0}},
                                    MidiEvent{frames + 50, {0xE0, 0, 70}}};
        velmora->processEvents(events);
        ASSERT_TRUE(velmora->process(nullptr, outputs, frames)) << frames;
        EXPECT_TRUE(left.guardsIntact()) << frames;
        EXPECT_TRUE(right.guardsIntact()) << frames;
        for (int32_t i = 0; i < frames; ++i) ASSERT_TRUE(std::isfinite(left.data()[i])) << frames << " at " << i;
        ++note;
    }
}

// Calls processReplacing directly with 4096 frames, far past the 64 announced.
TEST(ModuleProcessing, TheAnnouncedBlockSizeIsNotALimit) {
    auto module = loadVelmora();
    auto velmora = startVelmora(*module, 44100.0, 64);
    ASSERT_TRUE(velmora);
    // The host announced 64 frames; the plug-in renders whatever it is given.
    const int32_t frames = 4096;
    GuardedBuffer left(frames), right(frames);
    float* outputs[2] = {left.data(), right.data()};
    AEffect* effect = velmora->effect();
    effect->processReplacing(effect, nullptr, outputs, frames);
    EXPECT_TRUE(left.guardsIntact());
    EXPECT_TRUE(right.guardsIntact());
    // Written (no marker left), and silent: no note was played.
    EXPECT_LT(std::fabs(left.data()[frames - 1]), 1e-6f);
}

// Exactly one time request per rendered block: ten blocks must add exactly ten to the count.
TEST(ModuleProcessing, EveryBlockAsksTheHostForItsTime) {
    auto module = loadVelmora();
    auto velmora = startVelmora(*module);
    ASSERT_TRUE(velmora);
    const uint32_t before = velmora->host().requestCount(audioMasterGetTime);
    for (int i = 0; i < 10; ++i) velmora->process(512);
    EXPECT_EQ(before + 10, velmora->host().requestCount(audioMasterGetTime));
}

}  // namespace
