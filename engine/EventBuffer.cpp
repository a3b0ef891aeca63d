#include "engine/EventBuffer.h"

#include <algorithm>

void EventBuffer::store(std::span<const BlockEvent> events) noexcept {
    count = static_cast<int32_t>(std::min<size_t>(events.size(), kCapacity));
    std::copy_n(events.begin(), count, stored.begin());
    // Insertion sort: stable (an event moves only past strictly later offsets), allocation
    // free, and fast on the nearly sorted lists hosts send.
    for (int32_t i = 1; i < count; ++i) {
        const BlockEvent event = stored[static_cast<size_t>(i)];
        int32_t j = i;
        while (j > 0 && stored[static_cast<size_t>(j - 1)].deltaFrames > event.deltaFrames) {
            stored[static_cast<size_t>(j)] = stored[static_cast<size_t>(j - 1)];
            --j;
        }
        stored[static_cast<size_t>(j)] = event;
    }
}
