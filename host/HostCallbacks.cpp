// Answers a plug-in's requests to the host and routes each to its instance; see
// HostCallbacks.h. The routing table is a fixed array of atomics, so the callback never locks.
#include "host/HostCallbacks.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace {

// Live instances. The callback looks an effect's resvd1 up here before it trusts it, so a
// plug-in that overwrites resvd1 gets the unattached defaults instead of a wild pointer.
constexpr size_t kMaxLiveInstances = 256;
std::array<std::atomic<HostCallbacks*>, kMaxLiveInstances> liveInstances{};

// The instance whose entry point is running, guarded by constructionMutex.
std::mutex constructionMutex;
std::atomic<HostCallbacks*> constructing{nullptr};

// Answers requests that belong to no instance (effect NULL outside a construction).
HostCallbacks& unattachedHost() {
    static HostCallbacks host{HostOptions{}};
    return host;
}

thread_local const HostCallbacks* audioCallOwner = nullptr;
thread_local VstTimeInfo otherThreadTimeInfo{};

bool isLive(const HostCallbacks* host) noexcept {
    for (const auto& slot : liveInstances)
        if (slot.load(std::memory_order_acquire) == host) return true;
    return false;
}

// Copies a text into a plug-in's buffer of at least 65 bytes, bounded and terminated.
void copyText(void* ptr, const char* text) noexcept {
    if (ptr == nullptr) return;
    constexpr size_t kBufferBytes = kVstMaxVendorStrLen + 1;
    char* out = static_cast<char*>(ptr);
    std::strncpy(out, text, kBufferBytes - 1);
    out[kBufferBytes - 1] = '\0';
}

}  // namespace

HostCallbacks::HostCallbacks(const HostOptions& options)
    : options_(options),
      transport_(options.sampleRateHz, options.tempoBpm),
      blockSizeFrames_(options.blockSizeFrames) {}

HostCallbacks::~HostCallbacks() { detach(); }

VstIntPtr HostCallbacks::callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                  void* ptr, float opt) {
    HostCallbacks* host = nullptr;
    if (effect != nullptr) {
        auto* marked = reinterpret_cast<HostCallbacks*>(effect->resvd1);
        if (marked != nullptr && isLive(marked)) host = marked;
    }
    if (host == nullptr) host = constructing.load(std::memory_order_acquire);
    if (host == nullptr) host = &unattachedHost();
    return host->answer(opcode, index, value, ptr, opt);
}

VstIntPtr HostCallbacks::answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                float opt) noexcept {
    const VstInt32 counter = opcode >= 0 && opcode < kCountedOpcodes ? opcode : kCountedOpcodes - 1;
    requestCounts_[static_cast<size_t>(counter)].fetch_add(1, std::memory_order_relaxed);

    switch (opcode) {
    case audioMasterVersion:
        return options_.vstVersion;
    case audioMasterAutomate:
        edits_.record(EditKind::automate, index, opt);
        return 0;
    case audioMasterBeginEdit:
        edits_.record(EditKind::beginEdit, index, 0.0f);
        return 1;
    case audioMasterEndEdit:
        edits_.record(EditKind::endEdit, index, 0.0f);
        return 1;
    case audioMasterWantMidi:
        wantMidi_.store(true, std::memory_order_relaxed);
        return 0;
    case audioMasterGetTime:
        return timeInfo();
    case audioMasterGetSampleRate:
        return static_cast<VstIntPtr>(std::lround(transport_.sampleRateHz()));
    case audioMasterGetBlockSize:
        return blockSizeFrames();
    case audioMasterGetCurrentProcessLevel:
        return processLevel();
    case audioMasterGetVendorString:
        copyText(ptr, kVendorString);
        return 1;
    case audioMasterGetProductString:
        copyText(ptr, kProductString);
        return 1;
    case audioMasterGetVendorVersion:
        return kVendorVersion;
    case audioMasterCanDo:
        return ptr != nullptr && hostCanDo(static_cast<const char*>(ptr)) ? 1 : 0;
    case audioMasterUpdateDisplay:
    case audioMasterIOChanged:
        return 1;
    case audioMasterSizeWindow:
        windowWidth_.store(index, std::memory_order_relaxed);
        windowHeight_.store(static_cast<int32_t>(value), std::memory_order_relaxed);
        return 1;
    default:
        return 0;
    }
}

VstIntPtr HostCallbacks::timeInfo() noexcept {
    VstTimeInfo& out = audioCallOwner == this ? audioTimeInfo_ : otherThreadTimeInfo;
    transport_.fill(out);
    return reinterpret_cast<VstIntPtr>(&out);
}

VstIntPtr HostCallbacks::processLevel() const noexcept {
    constexpr VstIntPtr kUserLevel = 1;      // editor or any thread of the host's own
    constexpr VstIntPtr kRealtimeLevel = 2;  // inside processEvents / processReplacing
    return audioCallOwner == this ? kRealtimeLevel : kUserLevel;
}

bool HostCallbacks::hostCanDo(const char* feature) noexcept {
    // This host sends MIDI and time info and follows the editor's size requests; it takes
    // no MIDI back, runs no shells and has no offline or file-selector services.
    constexpr std::string_view kYes[] = {"sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo",
                                         "sizeWindow"};
    // Bounded: a feature text longer than any we know is a no.
    const std::string_view text(feature, strnlen(feature, 64));
    for (std::string_view yes : kYes)
        if (text == yes) return true;
    return false;
}

void HostCallbacks::setSampleRate(double sampleRateHz) noexcept { transport_.setSampleRate(sampleRateHz); }

void HostCallbacks::setBlockSize(int32_t frames) noexcept {
    blockSizeFrames_.store(frames, std::memory_order_relaxed);
}

uint32_t HostCallbacks::requestCount(VstInt32 opcode) const noexcept {
    const VstInt32 counter = opcode >= 0 && opcode < kCountedOpcodes ? opcode : kCountedOpcodes - 1;
    return requestCounts_[static_cast<size_t>(counter)].load(std::memory_order_relaxed);
}

bool HostCallbacks::attach(AEffect* effect) noexcept {
    if (attached_) return true;
    for (auto& slot : liveInstances) {
        HostCallbacks* empty = nullptr;
        if (slot.compare_exchange_strong(empty, this, std::memory_order_acq_rel)) {
            attached_ = true;
            effect->resvd1 = reinterpret_cast<VstIntPtr>(this);
            return true;
        }
    }
    return false;
}

void HostCallbacks::detach() noexcept {
    if (!attached_) return;
    for (auto& slot : liveInstances) {
        HostCallbacks* self = this;
        if (slot.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel)) break;
    }
    attached_ = false;
}

HostCallbacks::ConstructionScope::ConstructionScope(HostCallbacks& host) : lock_(constructionMutex) {
    constructing.store(&host, std::memory_order_release);
}

HostCallbacks::ConstructionScope::~ConstructionScope() {
    constructing.store(nullptr, std::memory_order_release);
}

HostCallbacks::AudioCallScope::AudioCallScope(const HostCallbacks& host) noexcept
    : previous_(audioCallOwner) {
    audioCallOwner = &host;
}

HostCallbacks::AudioCallScope::~AudioCallScope() { audioCallOwner = previous_; }
