// The chord memory: how many voices chord mode plays and each one's semitone offset from the
// played key. Patch files and the host chunk carry it; chord write records it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

struct ChordMemory {
    static constexpr int32_t kMaxNotes = 6;
    int32_t count = 3;
    std::array<int32_t, kMaxNotes> notes{0, 3, 7, 0, 0, 0};  // a minor triad

    bool operator==(const ChordMemory&) const = default;
};

// Carries a chord memory from another thread (patch load, restored chunk) to the audio thread,
// which takes it at the start of its next block. Writers are serialised among themselves; the
// audio thread never waits: if it catches a write in progress it takes the value a block later.
class ChordMemoryMailbox {
public:
    // Any thread but the audio thread.
    void post(const ChordMemory& memory);
    // The most recently posted value; any thread but the audio thread.
    ChordMemory latest() const;
    // Number of posts so far.
    uint32_t generation() const noexcept { return posts.load(std::memory_order_acquire); }

    // Audio thread: true and the posted value when a post newer than `takenGeneration` is
    // complete; `takenGeneration` then names it.
    bool tryTake(uint32_t& takenGeneration, ChordMemory& out) const noexcept;

private:
    mutable std::mutex writers;
    std::atomic<uint32_t> sequence{0};  // odd while a writer is storing
    std::atomic<uint32_t> posts{0};
    std::atomic<int32_t> count{3};
    std::array<std::atomic<int32_t>, ChordMemory::kMaxNotes> notes{};
};
