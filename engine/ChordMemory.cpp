#include "engine/ChordMemory.h"

void ChordMemoryMailbox::post(const ChordMemory& memory) {
    std::lock_guard<std::mutex> lock(writers);
    sequence.fetch_add(1, std::memory_order_acq_rel);
    count.store(memory.count, std::memory_order_relaxed);
    for (size_t i = 0; i < notes.size(); ++i) notes[i].store(memory.notes[i], std::memory_order_relaxed);
    sequence.fetch_add(1, std::memory_order_release);
    posts.fetch_add(1, std::memory_order_release);
}

ChordMemory ChordMemoryMailbox::latest() const {
    std::lock_guard<std::mutex> lock(writers);
    ChordMemory memory;
    memory.count = count.load(std::memory_order_relaxed);
    for (size_t i = 0; i < notes.size(); ++i) memory.notes[i] = notes[i].load(std::memory_order_relaxed);
    return memory;
}

bool ChordMemoryMailbox::tryTake(uint32_t& takenGeneration, ChordMemory& out) const noexcept {
    const uint32_t postsSeen = posts.load(std::memory_order_acquire);
    if (postsSeen == takenGeneration) return false;
    const uint32_t before = sequence.load(std::memory_order_acquire);
    if ((before & 1u) != 0) return false;
    ChordMemory memory;
    memory.count = count.load(std::memory_order_relaxed);
    for (size_t i = 0; i < notes.size(); ++i) memory.notes[i] = notes[i].load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (sequence.load(std::memory_order_relaxed) != before) return false;
    out = memory;
    takenGeneration = postsSeen;
    return true;
}
