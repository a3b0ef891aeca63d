// Lock-free append-only log of automation requests; see EditLog.h.
#include "host/EditLog.h"

#include <algorithm>

// record() runs on plug-in threads that must never block, so the atomics it touches have to be
// lock-free.
static_assert(std::atomic<uint32_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

void EditLog::record(EditKind kind, int32_t index, float value) noexcept {
    // The relaxed claim only has to give each caller its own slot; publishing the record is the
    // ready flag's job.
    const uint32_t slot = claimed_.fetch_add(1, std::memory_order_relaxed);
    if (slot >= kCapacity) {
        // Keep the claim counter from wrapping round onto used slots.
        claimed_.store(kCapacity, std::memory_order_relaxed);
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    // The record is written before its flag is released, so a reader that sees the flag also sees
    // the record.
    records_[slot] = EditRecord{kind, index, value};
    ready_[slot].store(true, std::memory_order_release);
}

std::vector<EditRecord> EditLog::snapshot() const {
    // The claim counter can briefly pass the capacity before an overflowing writer stores it back,
    // hence the clamp.
    const uint32_t claimed = std::min(claimed_.load(std::memory_order_acquire), kCapacity);
    std::vector<EditRecord> out;
    out.reserve(claimed);
    for (uint32_t i = 0; i < claimed; ++i) {
        // Records finished after an unfinished one stay hidden until that one is done.
        if (!ready_[i].load(std::memory_order_acquire)) break;
        out.push_back(records_[i]);
    }
    return out;
}

void EditLog::clear() noexcept {
    const uint32_t claimed = std::min(claimed_.load(std::memory_order_relaxed), kCapacity);
    // Flags are cleared so reused slots are not read as ready before they are written again.
    for (uint32_t i = 0; i < claimed; ++i) ready_[i].store(false, std::memory_order_relaxed);
    dropped_.store(0, std::memory_order_relaxed);
    claimed_.store(0, std::memory_order_release);
}
