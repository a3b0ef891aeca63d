// Parameter values on their way from whichever thread set them (host automation, the audio
// thread for learned controllers) to the editor's thread, which shows them on its next idle.
// One slot per parameter holds the newest value and a flag saying it is not yet shown.
// Posting is two relaxed-or-release atomic stores: no lock, no allocation, no system call.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "params/ParamIndex.h"

class PendingParameters {
public:
    static constexpr bool holds(int32_t index) noexcept { return index >= 0 && index < param::kNumParams; }

    // Any thread. Replaces a value not yet taken; the newest value wins.
    void post(int32_t index, float value) noexcept {
        if (!holds(index)) return;
        const auto slot = static_cast<std::size_t>(index);
        values[slot].store(value, std::memory_order_relaxed);
        // Release: a reader that sees the flag also sees the value stored before it.
        pending[slot].store(true, std::memory_order_release);
    }

    // Editor thread. The value posted since the last take, if any. A post that races with the
    // take is either returned now or left pending for the next take, never lost.
    std::optional<float> take(int32_t index) noexcept {
        if (!holds(index)) return std::nullopt;
        const auto slot = static_cast<std::size_t>(index);
        if (!pending[slot].exchange(false, std::memory_order_acquire)) return std::nullopt;
        return values[slot].load(std::memory_order_relaxed);
    }

    // Editor thread. Forgets every value not yet taken (the caller reads the current ones).
    void discardAll() noexcept {
        for (std::atomic<bool>& flag : pending) flag.store(false, std::memory_order_relaxed);
    }

private:
    std::array<std::atomic<float>, param::kNumParams> values{};
    std::array<std::atomic<bool>, param::kNumParams> pending{};
};
