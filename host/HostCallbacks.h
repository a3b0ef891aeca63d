// The host side of one plug-in instance: answers the plug-in's audioMaster requests and
// records the ones tests look at. The callback runs on whatever thread the plug-in calls from
// (audio, editor, its own); every answer is lock-free and allocation-free.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "host/EditLog.h"
#include "host/HostOptions.h"
#include "host/HostTransport.h"
#include "vst/aeffectx.h"

class HostCallbacks {
public:
    explicit HostCallbacks(const HostOptions& options);
    ~HostCallbacks();
    HostCallbacks(const HostCallbacks&) = delete;
    HostCallbacks& operator=(const HostCallbacks&) = delete;

    // The audioMasterCallback given to every entry point. Finds the instance the request
    // belongs to (see attach()) and lets it answer.
    static VstIntPtr callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                              void* ptr, float opt);

    // This instance's answer to one request.
    VstIntPtr answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) noexcept;

    // Kept up to date by VstInstance when it sends effSetSampleRate / effSetBlockSize.
    void setSampleRate(double sampleRateHz) noexcept;
    void setBlockSize(int32_t frames) noexcept;
    int32_t blockSizeFrames() const noexcept { return blockSizeFrames_.load(std::memory_order_relaxed); }
    HostTransport& transport() noexcept { return transport_; }
    const HostTransport& transport() const noexcept { return transport_; }
    const HostOptions& options() const noexcept { return options_; }

    // What the plug-in asked for.
    EditLog& edits() noexcept { return edits_; }
    const EditLog& edits() const noexcept { return edits_; }
    bool wantMidiRequested() const noexcept { return wantMidi_.load(std::memory_order_relaxed); }
    // Number of requests with this opcode, 0..kCountedOpcodes-1 each; anything above shares
    // the last counter.
    static constexpr VstInt32 kCountedOpcodes = 64;
    uint32_t requestCount(VstInt32 opcode) const noexcept;
    // Last audioMasterSizeWindow request, 0 × 0 before one.
    int32_t requestedWindowWidth() const noexcept { return windowWidth_.load(std::memory_order_relaxed); }
    int32_t requestedWindowHeight() const noexcept { return windowHeight_.load(std::memory_order_relaxed); }

    // Routing. While a ConstructionScope lives (one at a time, process-wide), requests that
    // cannot be traced to an attached instance go to `constructing`: a plug-in's constructor
    // calls with effect == NULL, or with its own effect before the host has marked it.
    class ConstructionScope {
    public:
        explicit ConstructionScope(HostCallbacks& constructing);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        std::lock_guard<std::mutex> lock_;
    };

    // Marks `effect` as this instance's: writes our address into resvd1 and registers it, so
    // later requests find us. False when too many instances are alive.
    bool attach(AEffect* effect) noexcept;
    // Unregisters; requests after this get the defaults of an unattached host.
    void detach() noexcept;

    // Marks the calling thread as inside this instance's processEvents / processReplacing,
    // which is what audioMasterGetCurrentProcessLevel reports as the real-time thread.
    class AudioCallScope {
    public:
        explicit AudioCallScope(const HostCallbacks& host) noexcept;
        ~AudioCallScope();
        AudioCallScope(const AudioCallScope&) = delete;
        AudioCallScope& operator=(const AudioCallScope&) = delete;

    private:
        const HostCallbacks* previous_;
    };

    static constexpr const char* kVendorString = "Velmora Host";
    static constexpr const char* kProductString = "velmora-host";
    static constexpr VstIntPtr kVendorVersion = 1000;

private:
    VstIntPtr timeInfo() noexcept;
    VstIntPtr processLevel() const noexcept;
    static bool hostCanDo(const char* feature) noexcept;

    HostOptions options_;
    HostTransport transport_;
    std::atomic<int32_t> blockSizeFrames_;
    // Time record for requests made inside this instance's audio calls. Requests from other
    // threads get a record of their own thread, so the two never write the same memory.
    VstTimeInfo audioTimeInfo_{};
    EditLog edits_;
    std::atomic<bool> wantMidi_{false};
    std::array<std::atomic<uint32_t>, kCountedOpcodes> requestCounts_{};
    std::atomic<int32_t> windowWidth_{0};
    std::atomic<int32_t> windowHeight_{0};
    bool attached_ = false;
};
