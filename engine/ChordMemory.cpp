#include "engine/ChordMemory.h"

// The mailbox is a sequence lock. Every access is sequentially consistent, which makes the
// reader's check sound without fences: if it read any field of a write in progress, its second
// look at the sequence number sees that write's first increment. Cost: a few ordered loads
// once per block.

void ChordMemoryMailbox::post(const ChordMemory& memory) {
    std::lock_guard<std::mutex> lock(writers);
    sequence.fetch_add(1);
    count.store(memory.count);
    for (size_t i = 0; i < notes.size(); ++i) notes[i].store(memory.notes[i]);
    sequence.fetch_add(1);
    posts.fetch_add(1);
}

ChordMemory ChordMemoryMailbox::latest() const {
    std::lock_guard<std::mutex> lock(writers);
    ChordMemory memory;
    memory.count = count.load();
    for (size_t i = 0; i < notes.size(); ++i) memory.notes[i] = notes[i].load();
    return memory;
}

bool ChordMemoryMailbox::tryTake(uint32_t& takenGeneration, ChordMemory& out) const noexcept {
    const uint32_t postsSeen = posts.load();
    if (postsSeen == takenGeneration) return false;
    const uint32_t before = sequence.load();
    if ((before & 1u) != 0) return false;
    ChordMemory memory;
    memory.count = count.load();
    for (size_t i = 0; i < notes.size(); ++i) memory.notes[i] = notes[i].load();
    if (sequence.load() != before) return false;
    out = memory;
    takenGeneration = postsSeen;
    return true;
}
