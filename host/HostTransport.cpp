// Time information for the plug-in's audioMasterGetTime requests; see HostTransport.h.
#include "host/HostTransport.h"

#include <chrono>
#include <cmath>

static_assert(std::atomic<double>::is_always_lock_free && std::atomic<int64_t>::is_always_lock_free,
              "audioMasterGetTime is answered on the audio thread and must not lock");

HostTransport::HostTransport(double sampleRateHz, double tempoBpm) noexcept
    : sampleRateHz_(sampleRateHz), tempoBpm_(tempoBpm) {}

void HostTransport::setSampleRate(double sampleRateHz) noexcept {
    sampleRateHz_.store(sampleRateHz, std::memory_order_relaxed);
}

void HostTransport::setTempo(double tempoBpm) noexcept {
    tempoBpm_.store(tempoBpm, std::memory_order_relaxed);
}

void HostTransport::advance(int32_t frames) noexcept {
    // Zero or negative frame counts leave the position unchanged.
    if (frames > 0) positionFrames_.fetch_add(frames, std::memory_order_relaxed);
}

void HostTransport::rewind() noexcept { positionFrames_.store(0, std::memory_order_relaxed); }

void HostTransport::fill(VstTimeInfo& out) const noexcept {
    // Rate, tempo and position are loaded separately, so a setter running at the same time can
    // leave the record mixing old and new values.
    const double rate = sampleRateHz();
    const double tempo = tempoBpm();
    const double samplePos = static_cast<double>(positionFrames());
    // Quarter notes since the start; a 4/4 bar holds four of them.
    const double ppq = rate > 0.0 ? samplePos / rate * tempo / 60.0 : 0.0;
    // The steady clock never goes backwards, so nanoSeconds only rises from one request to the
    // next.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();

    // The record is reset first so that the fields not set below read as zero and nothing is left
    // over from its previous fill.
    out = VstTimeInfo{};
    out.samplePos = samplePos;
    out.sampleRate = rate;
    out.nanoSeconds = static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    out.ppqPos = ppq;
    out.tempo = tempo;
    // A ppq of 6.5 gives floor(1.625) × 4 = 4, the start of the second bar.
    out.barStartPos = std::floor(ppq / 4.0) * 4.0;
    out.timeSigNumerator = 4;
    out.timeSigDenominator = 4;
    out.flags = kFlags;
}
