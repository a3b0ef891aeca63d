// The events of the next block: at most 256, kept in frame order with events of equal offset
// in the host's order. Filled and read on the audio thread only.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/BlockEvent.h"

class EventBuffer {
public:
    static constexpr int32_t kCapacity = 256;

    // Replaces whatever was stored: keeps the first 256 events in the host's order, then
    // sorts them stably by frame offset. Excess events are dropped.
    void store(std::span<const BlockEvent> events) noexcept;
    void clear() noexcept { count = 0; }

    std::span<const BlockEvent> events() const noexcept { return {stored.data(), static_cast<size_t>(count)}; }

private:
    std::array<BlockEvent, kCapacity> stored{};
    int32_t count = 0;
};
