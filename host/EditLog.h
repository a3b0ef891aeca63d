// Records the parameter changes and edit gestures a plug-in reports to the host
// (audioMasterAutomate, BeginEdit, EndEdit). Written from any plug-in thread (editor, audio)
// without locks or allocation; read by tests and tools on their own thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

enum class EditKind : uint8_t { automate, beginEdit, endEdit };

struct EditRecord {
    EditKind kind = EditKind::automate;
    int32_t index = 0;    // parameter index
    float value = 0.0f;   // normalised value; 0 for begin and end
};

class EditLog {
public:
    // Fixed capacity: records past it are counted in dropped() and not kept.
    static constexpr uint32_t kCapacity = 8192;

    void record(EditKind kind, int32_t index, float value) noexcept;

    // The records written so far, in the order the requests claimed their slots (which is
    // each calling thread's own order). A record still being written ends the list.
    std::vector<EditRecord> snapshot() const;
    uint32_t dropped() const noexcept { return dropped_.load(std::memory_order_relaxed); }
    // Forgets all records. Only while no plug-in thread can report.
    void clear() noexcept;

private:
    std::array<EditRecord, kCapacity> records_{};
    std::array<std::atomic<bool>, kCapacity> ready_{};
    std::atomic<uint32_t> claimed_{0};
    std::atomic<uint32_t> dropped_{0};
};
