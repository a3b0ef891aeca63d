// Drives a VelmVST2 object the way a host's audio thread does, without allocating: every
// block's events are laid out before playing starts (PreparedBlock), and the output buffers
// are sized for the longest block once. The driver's own calls on the audio path therefore
// allocate nothing, so whatever an allocation counter sees while it plays is the plug-in's.
// Test thread (or the one thread a test hands the driver to).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "support/PluginHarness.h"

// One block's events as the host hands them to processEvents.
class PreparedBlock {
public:
    // `foreignEvents` extra events of a kind other than MIDI (system exclusive) are placed
    // between the MIDI ones; the plug-in must skip them.
    explicit PreparedBlock(const std::vector<testing_support::TestMidi>& midi, int foreignEvents = 0);
    PreparedBlock(const PreparedBlock&) = delete;
    PreparedBlock& operator=(const PreparedBlock&) = delete;
    PreparedBlock(PreparedBlock&&) = default;
    PreparedBlock& operator=(PreparedBlock&&) = default;

    VstEvents* list() noexcept { return reinterpret_cast<VstEvents*>(header_.data()); }
    int32_t size() const noexcept { return static_cast<int32_t>(events_.size()); }

private:
    std::vector<VstMidiEvent> events_;
    // VstEvents declares two pointers; hosts allocate one per event behind the header.
    std::vector<VstIntPtr> header_;
};

class RealtimeDriver {
public:
    static constexpr int32_t kMaxBlockFrames = 100000;

    explicit RealtimeDriver(float sampleRate = 44100.0f);

    VelmVST2& plugin() { return *harness_; }
    SynthEngine& engine() { return harness_.engine(); }

    // The audio thread's two calls. `frames` is 0..kMaxBlockFrames.
    void processEvents(PreparedBlock& block) { harness_->processEvents(block.list()); }
    void process(int32_t frames);
    // Both in one.
    void play(PreparedBlock& block, int32_t frames) {
        processEvents(block);
        process(frames);
    }

    // The frames of the last block.
    std::span<const float> left() const noexcept { return {left_.data(), lastFrames_}; }
    std::span<const float> right() const noexcept { return {right_.data(), lastFrames_}; }

private:
    testing_support::PluginHarness harness_;
    std::vector<float> left_;
    std::vector<float> right_;
    size_t lastFrames_ = 0;
};
