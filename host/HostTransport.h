// The host's transport as a plug-in sees it through audioMasterGetTime: always playing from
// frame 0 at a fixed tempo in 4/4. Advanced by VstInstance after every processed block (audio
// thread), read by the host callback from any thread; lock-free and allocation-free.
#pragma once

#include <atomic>
#include <cstdint>

#include "vst/aeffectx.h"

class HostTransport {
public:
    HostTransport(double sampleRateHz, double tempoBpm) noexcept;

    void setSampleRate(double sampleRateHz) noexcept;
    void setTempo(double tempoBpm) noexcept;
    // Moves the play position on by the frames of a processed block.
    void advance(int32_t frames) noexcept;
    // Back to the start of the song.
    void rewind() noexcept;

    double sampleRateHz() const noexcept { return sampleRateHz_.load(std::memory_order_relaxed); }
    double tempoBpm() const noexcept { return tempoBpm_.load(std::memory_order_relaxed); }
    int64_t positionFrames() const noexcept { return positionFrames_.load(std::memory_order_relaxed); }

    // Fills a time record for the current block: position at its first frame, tempo, bars,
    // 4/4 and the wall clock, all flagged valid, transport playing.
    void fill(VstTimeInfo& out) const noexcept;

    // What fill() sets in VstTimeInfo::flags.
    static constexpr VstInt32 kFlags = kVstTransportPlaying | kVstNanosValid | kVstPpqPosValid |
                                       kVstTempoValid | kVstBarsValid | kVstTimeSigValid;

private:
    std::atomic<double> sampleRateHz_;
    std::atomic<double> tempoBpm_;
    std::atomic<int64_t> positionFrames_{0};
};
