// One plug-in effect loaded by VstModule, driven the way a DAW drives it: typed wrappers for
// the dispatcher requests, parameter calls and processing. Not thread-safe: one thread drives
// an instance, except that the host records (host()) may be read from anywhere. After close()
// every call is answered with 0 / false / empty and never reaches the plug-in.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/HostCallbacks.h"
#include "host/MidiEvent.h"
#include "vst/aeffectx.h"

class VstModule;

enum class ChunkKind : VstInt32 { bank = 0, program = 1 };

class VstInstance {
public:
    ~VstInstance();  // close()
    VstInstance(const VstInstance&) = delete;
    VstInstance& operator=(const VstInstance&) = delete;

    // The raw effect, null after close(). For tests that go round the wrappers.
    AEffect* effect() const noexcept { return effect_; }
    HostCallbacks& host() noexcept { return *host_; }
    const HostCallbacks& host() const noexcept { return *host_; }
    const VstModule& module() const noexcept { return *module_; }

    // Effect-structure fields (0 after close).
    int32_t numInputs() const noexcept { return effect_ ? effect_->numInputs : 0; }
    int32_t numOutputs() const noexcept { return effect_ ? effect_->numOutputs : 0; }
    int32_t numParams() const noexcept { return effect_ ? effect_->numParams : 0; }
    int32_t numPrograms() const noexcept { return effect_ ? effect_->numPrograms : 0; }
    int32_t flags() const noexcept { return effect_ ? effect_->flags : 0; }
    int32_t uniqueId() const noexcept { return effect_ ? effect_->uniqueID : 0; }
    int32_t version() const noexcept { return effect_ ? effect_->version : 0; }
    int32_t initialDelay() const noexcept { return effect_ ? effect_->initialDelay : 0; }
    bool hasFlag(VstInt32 flag) const noexcept { return (flags() & flag) != 0; }

    // Any request, as given. 0 after close.
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f);

    // Lifecycle. close() ends the effect the way a DAW does: editor closed if open, suspended
    // if resumed, then effClose exactly once. The plug-in deletes itself in effClose, so the
    // effect is never touched afterwards.
    void open();
    // Returns the plug-in's answer to effClose (0 when already closed).
    VstIntPtr close();
    // close() as a host does that destroys the plug-in without effEditClose: the plug-in
    // must take down its open editor itself.
    VstIntPtr closeWithEditorOpen();
    bool isClosed() const noexcept { return effect_ == nullptr; }
    void setSampleRate(double sampleRateHz);
    // The most frames any later process call will ask for; also sizes the owned buffers.
    void setBlockSize(int32_t maxFrames);
    void resume();
    void suspend();
    bool isResumed() const noexcept { return resumed_; }
    double sampleRateHz() const noexcept { return host_->transport().sampleRateHz(); }
    int32_t blockSizeFrames() const noexcept { return host_->blockSizeFrames(); }

    // Hands the plug-in the events of the next block, in the order given (the plug-in sorts
    // them). Sends the request also for no events, as a DAW does every cycle. Does not
    // allocate while the events fit the room reserved (reserveEvents, 512 at first).
    VstIntPtr processEvents(std::span<const MidiEvent> events);
    void reserveEvents(size_t count);

    // processReplacing into the instance's own buffers (inputs silent), 0..blockSizeFrames()
    // frames. False when not resumed, closed, the plug-in cannot process replacing, or the
    // frames do not fit. Moves the host's play position on by `frames`. Output buffers are
    // not cleared between calls: a plug-in that adds instead of replacing shows it.
    bool process(int32_t frames);
    // The same into caller buffers of numInputs() and numOutputs() channels.
    bool process(float* const* inputs, float* const* outputs, int32_t frames);
    // Channel `channel` of the owned output buffers, the frames of the last process call.
    std::span<const float> output(int32_t channel) const noexcept;

    // Parameters. Indices outside 0..numParams()-1 are not sent: get returns 0, set false.
    float getParameter(int32_t index) const;
    bool setParameter(int32_t index, float value);
    std::string parameterName(int32_t index);
    std::string parameterLabel(int32_t index);
    std::string parameterDisplay(int32_t index);
    bool canBeAutomated(int32_t index);

    // Programs.
    int32_t program();
    void setProgram(int32_t program);
    std::string programName();

    // State. getChunk copies the plug-in's data at once; empty when it gives none.
    std::vector<uint8_t> getChunk(ChunkKind kind = ChunkKind::bank);
    // Sends a zero-terminated copy of `data`, freed after the call; returns the answer.
    VstIntPtr setChunk(std::span<const uint8_t> data, ChunkKind kind = ChunkKind::bank);

    // Identity and capabilities.
    std::string effectName();
    std::string vendorString();
    std::string productString();
    VstIntPtr vendorVersion();
    VstIntPtr vstVersion();
    VstIntPtr plugCategory();
    // 1 yes, -1 no, 0 don't know.
    VstIntPtr canDo(std::string_view feature);
    std::optional<VstPinProperties> inputProperties(int32_t pin);
    std::optional<VstPinProperties> outputProperties(int32_t pin);

    // Editor. editorRect is empty when the plug-in gives no rectangle.
    std::optional<ERect> editorRect();
    bool openEditor(uintptr_t parentWindow);
    void idleEditor();
    void closeEditor();
    bool isEditorOpen() const noexcept { return editorOpen_; }

private:
    friend class VstModule;
    VstInstance(std::shared_ptr<VstModule> module, AEffect* effect, std::unique_ptr<HostCallbacks> host);

    std::string textRequest(VstInt32 opcode, VstInt32 index);
    void allocateBuffers();

    // Declared first so that it goes last: the library is unloaded only after the effect
    // has been closed and the host side of it destroyed.
    std::shared_ptr<VstModule> module_;
    std::unique_ptr<HostCallbacks> host_;
    AEffect* effect_ = nullptr;
    bool resumed_ = false;
    bool editorOpen_ = false;

    // Owned audio buffers: channels of blockSizeFrames() samples, inputs then outputs.
    std::vector<float> audio_;
    std::vector<float*> inputPointers_;
    std::vector<float*> outputPointers_;
    int32_t bufferFrames_ = 0;
    int32_t lastFrames_ = 0;

    // VstEvents header followed by its pointer array, and the events it points at.
    std::vector<VstIntPtr> eventsBlock_;
    std::vector<VstMidiEvent> midiEvents_;
};
