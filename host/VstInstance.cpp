// Typed host requests for one plug-in effect; see VstInstance.h.
#include "host/VstInstance.h"

#include <algorithm>
#include <cstring>

#include "host/VstModule.h"

namespace {

// Text buffers are larger than any length the interface names: plug-ins commonly write past
// the nominal 8 or 24 characters, and the last byte is forced to 0 afterwards.
constexpr size_t kTextBufferBytes = 256;
// A chunk size beyond this is taken for garbage rather than read.
constexpr VstIntPtr kMaxChunkBytes = VstIntPtr{1} << 30;
// More channels than this is taken for a broken effect structure; such a plug-in is not
// processed.
constexpr int32_t kMaxChannels = 256;
// The constructor reserves this much room in both event arrays; a larger block grows them once,
// and they never shrink afterwards.
constexpr size_t kInitialEventRoom = 512;

// VstEvents declares two pointers; hosts allocate one per event behind the header.
constexpr size_t kEventsHeaderWords = offsetof(VstEvents, events) / sizeof(VstIntPtr);
// eventsBlock_ is an array of VstIntPtr words, so the header must end on a word boundary for the
// pointer array to start at word kEventsHeaderWords.
static_assert(offsetof(VstEvents, events) % sizeof(VstIntPtr) == 0);
// Each event pointer is stored in one VstIntPtr word of eventsBlock_.
static_assert(sizeof(VstEvent*) == sizeof(VstIntPtr));

// Counts from 0 to kMaxChannels inclusive pass. When either count falls outside, allocateBuffers
// builds no buffers and process refuses to run.
bool channelCountsUsable(const AEffect& effect) {
    return effect.numInputs >= 0 && effect.numInputs <= kMaxChannels && effect.numOutputs >= 0 &&
           effect.numOutputs <= kMaxChannels;
}

}  // namespace

// Members are initialised in declaration order, so host_ and effect_ are set before the body runs.
// allocateBuffers needs both: it takes the frame count from the host's block size and the channel
// counts from the effect.
VstInstance::VstInstance(std::shared_ptr<VstModule> module, AEffect* effect,
                         std::unique_ptr<HostCallbacks> host)
    : module_(std::move(module)), host_(std::move(host)), effect_(effect) {
    reserveEvents(kInitialEventRoom);
    allocateBuffers();
}

VstInstance::~VstInstance() { close(); }

// Every wrapper that goes through here answers 0 once effect_ is null; this is how calls after
// close() are kept from the plug-in.
VstIntPtr VstInstance::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    if (effect_ == nullptr) return 0;
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

void VstInstance::open() { dispatch(effOpen); }

// effect_ is cleared before effClose is sent, so any wrapper called while effClose runs, and any
// second close(), sees a closed instance. The dispatcher is reached through the saved pointer.
VstIntPtr VstInstance::close() {
    if (effect_ == nullptr) return 0;
    if (editorOpen_) closeEditor();
    if (resumed_) suspend();
    AEffect* closing = effect_;
    effect_ = nullptr;
    const VstIntPtr answer = closing->dispatcher(closing, effClose, 0, 0, nullptr, 0.0f);
    // Requests the plug-in makes inside effClose still find this host; none can come later.
    host_->detach();
    return answer;
}

// With the flag cleared, close() skips closeEditor, so effEditClose is never sent; suspend and
// effClose follow as usual.
VstIntPtr VstInstance::closeWithEditorOpen() {
    editorOpen_ = false;
    return close();
}

void VstInstance::setSampleRate(double sampleRateHz) {
    if (effect_ == nullptr) return;
    // The host side is updated first, so it already reports the new rate while the plug-in handles
    // effSetSampleRate.
    host_->setSampleRate(sampleRateHz);
    dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRateHz));
}

void VstInstance::setBlockSize(int32_t maxFrames) {
    if (effect_ == nullptr) return;
    // The host must take the new size before allocateBuffers, which reads it back; the plug-in is
    // told only after the buffers exist. Reallocating zeroes the owned buffers and makes output()
    // empty until the next process.
    host_->setBlockSize(maxFrames);
    allocateBuffers();
    dispatch(effSetBlockSize, 0, maxFrames);
}

void VstInstance::resume() {
    if (effect_ == nullptr) return;
    // The plug-in may have changed its pins while suspended.
    allocateBuffers();
    dispatch(effMainsChanged, 0, 1);
    resumed_ = true;
}

void VstInstance::suspend() {
    if (effect_ == nullptr) return;
    dispatch(effMainsChanged, 0, 0);
    resumed_ = false;
}

void VstInstance::reserveEvents(size_t count) {
    // The room only ever grows. The pointer array keeps at least the two slots that VstEvents
    // itself declares. Resizing may move both arrays, but processEvents rewrites every pointer on
    // each call.
    if (midiEvents_.size() >= count) return;
    midiEvents_.resize(count);
    eventsBlock_.resize(kEventsHeaderWords + std::max<size_t>(count, 2));
}

// Each call refills the header and the first events.size() slots, reusing the same VstMidiEvent
// records. With 3 events, numEvents is 3 and slots 0 to 2 point at midiEvents_[0] to
// midiEvents_[2], whatever the later slots still hold.
VstIntPtr VstInstance::processEvents(std::span<const MidiEvent> events) {
    if (effect_ == nullptr) return 0;
    reserveEvents(events.size());

    auto* header = reinterpret_cast<VstEvents*>(eventsBlock_.data());
    header->numEvents = static_cast<VstInt32>(events.size());
    header->reserved = 0;
    auto** slots = reinterpret_cast<VstEvent**>(eventsBlock_.data() + kEventsHeaderWords);
    for (size_t i = 0; i < events.size(); ++i) {
        VstMidiEvent& m = midiEvents_[i];
        // Resetting the record leaves every field the loop does not set at 0, instead of carrying
        // values over from an earlier block.
        m = VstMidiEvent{};
        m.type = kVstMidiType;
        m.byteSize = static_cast<VstInt32>(sizeof(VstMidiEvent));
        m.deltaFrames = events[i].deltaFrames;
        for (size_t b = 0; b < 3; ++b) m.midiData[b] = static_cast<char>(events[i].bytes[b]);
        slots[i] = reinterpret_cast<VstEvent*>(&m);
    }

    // The request runs inside an AudioCallScope on the host, the same scope that processReplacing
    // is called in.
    HostCallbacks::AudioCallScope audioCall(*host_);
    return dispatch(effProcessEvents, 0, 0, header);
}

bool VstInstance::process(int32_t frames) {
    if (effect_ == nullptr || !channelCountsUsable(*effect_)) return false;
    // The pin counts are read again because the plug-in may have changed them since the buffers
    // were built; on a mismatch the call is refused rather than run with the wrong number of
    // pointers.
    if (static_cast<size_t>(effect_->numInputs) != inputPointers_.size() ||
        static_cast<size_t>(effect_->numOutputs) != outputPointers_.size() || frames > bufferFrames_)
        return false;
    // Inputs are zeroed on every call, so each block sees silence whatever the previous call left
    // there. A negative count zeroes nothing and is then refused by the overload below.
    for (float* input : inputPointers_) std::fill_n(input, std::max(frames, 0), 0.0f);
    if (!process(inputPointers_.data(), outputPointers_.data(), frames)) return false;
    // lastFrames_ changes only on success, so output() keeps showing the last block that ran.
    lastFrames_ = frames;
    return true;
}

bool VstInstance::process(float* const* inputs, float* const* outputs, int32_t frames) {
    if (effect_ == nullptr || !resumed_ || effect_->processReplacing == nullptr) return false;
    // The limit is the host's block size, not bufferFrames_, so caller buffers must hold that many
    // frames. A call with 0 frames is accepted.
    if (frames < 0 || frames > host_->blockSizeFrames()) return false;
    {
        HostCallbacks::AudioCallScope audioCall(*host_);
        effect_->processReplacing(effect_, const_cast<float**>(inputs), const_cast<float**>(outputs), frames);
    }
    // The play position moves only after a call that reached the plug-in, and outside the
    // audio-call scope.
    host_->transport().advance(frames);
    return true;
}

std::span<const float> VstInstance::output(int32_t channel) const noexcept {
    // A channel out of range gives an empty span. Right after a rebuild lastFrames_ is 0, so the
    // span stays empty until the next successful process.
    if (channel < 0 || static_cast<size_t>(channel) >= outputPointers_.size()) return {};
    return {outputPointers_[static_cast<size_t>(channel)], static_cast<size_t>(lastFrames_)};
}

void VstInstance::allocateBuffers() {
    inputPointers_.clear();
    outputPointers_.clear();
    lastFrames_ = 0;
    bufferFrames_ = 0;
    if (effect_ == nullptr || !channelCountsUsable(*effect_)) return;
    // Each channel gets at least one frame even when the host reports 0 or less.
    const auto frames = static_cast<size_t>(std::max(host_->blockSizeFrames(), 1));
    const auto channels = static_cast<size_t>(effect_->numInputs + effect_->numOutputs);
    // One block holds all channels back to back. With 2 inputs, 2 outputs and 512 frames, audio_
    // holds 2048 floats: the inputs start at offsets 0 and 512, the outputs at 1024 and 1536.
    audio_.assign(channels * frames, 0.0f);
    for (size_t c = 0; c < channels; ++c) {
        float* channel = audio_.data() + c * frames;
        if (c < static_cast<size_t>(effect_->numInputs))
            inputPointers_.push_back(channel);
        else
            outputPointers_.push_back(channel);
    }
    // Set last, so it stays 0 after the early return above.
    bufferFrames_ = static_cast<int32_t>(frames);
}

float VstInstance::getParameter(int32_t index) const {
    // numParams is read from the effect on every call, so a count the plug-in changes applies at
    // once.
    if (effect_ == nullptr || effect_->getParameter == nullptr || index < 0 || index >= effect_->numParams)
        return 0.0f;
    return effect_->getParameter(effect_, index);
}

bool VstInstance::setParameter(int32_t index, float value) {
    if (effect_ == nullptr || effect_->setParameter == nullptr || index < 0 || index >= effect_->numParams)
        return false;
    effect_->setParameter(effect_, index, value);
    return true;
}

std::string VstInstance::textRequest(VstInt32 opcode, VstInt32 index) {
    // The buffer starts zeroed, so a plug-in that writes nothing, or a closed instance, yields an
    // empty string. The text ends at the first 0 byte.
    char text[kTextBufferBytes] = {};
    dispatch(opcode, index, 0, text);
    text[kTextBufferBytes - 1] = '\0';
    return text;
}

std::string VstInstance::parameterName(int32_t index) { return textRequest(effGetParamName, index); }
std::string VstInstance::parameterLabel(int32_t index) { return textRequest(effGetParamLabel, index); }
std::string VstInstance::parameterDisplay(int32_t index) { return textRequest(effGetParamDisplay, index); }
bool VstInstance::canBeAutomated(int32_t index) { return dispatch(effCanBeAutomated, index) != 0; }

int32_t VstInstance::program() { return static_cast<int32_t>(dispatch(effGetProgram)); }
void VstInstance::setProgram(int32_t program) { dispatch(effSetProgram, 0, program); }
std::string VstInstance::programName() { return textRequest(effGetProgramName, 0); }

std::vector<uint8_t> VstInstance::getChunk(ChunkKind kind) {
    void* data = nullptr;
    // The plug-in answers with the size and stores a pointer to its data in data; the bytes are
    // copied at once into a vector the caller owns. A null pointer, or a size of 0 or less or over
    // 1 GiB, gives an empty vector.
    const VstIntPtr size = dispatch(effGetChunk, static_cast<VstInt32>(kind), 0, &data);
    if (data == nullptr || size <= 0 || size > kMaxChunkBytes) return {};
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
}

VstIntPtr VstInstance::setChunk(std::span<const uint8_t> data, ChunkKind kind) {
    // Freed right after the call, as DAWs do: a plug-in must take its own copy. One zero
    // byte follows the data, outside the size given, for plug-ins that read a text chunk as
    // a C string (amsynth 1.13 runs strlen over it).
    std::vector<uint8_t> copy(data.size() + 1, 0);
    // With empty data the plug-in gets a null pointer and size 0. Otherwise the pointer covers
    // size + 1 bytes, the last of them 0.
    std::copy(data.begin(), data.end(), copy.begin());
    return dispatch(effSetChunk, static_cast<VstInt32>(kind), static_cast<VstIntPtr>(data.size()),
                    data.empty() ? nullptr : copy.data());
}

std::string VstInstance::effectName() { return textRequest(effGetEffectName, 0); }
std::string VstInstance::vendorString() { return textRequest(effGetVendorString, 0); }
std::string VstInstance::productString() { return textRequest(effGetProductString, 0); }
VstIntPtr VstInstance::vendorVersion() { return dispatch(effGetVendorVersion); }
VstIntPtr VstInstance::vstVersion() { return dispatch(effGetVstVersion); }
VstIntPtr VstInstance::plugCategory() { return dispatch(effGetPlugCategory); }

VstIntPtr VstInstance::canDo(std::string_view feature) {
    std::string text(feature);  // a terminated copy the plug-in may even write to
    return dispatch(effCanDo, 0, 0, text.data());
}

std::optional<VstPinProperties> VstInstance::inputProperties(int32_t pin) {
    VstPinProperties properties{};
    // An answer of 0 means the plug-in gave no properties for that pin. Both labels are cut at
    // their last byte, so they always end in a 0.
    if (dispatch(effGetInputProperties, pin, 0, &properties) == 0) return std::nullopt;
    properties.label[kVstMaxLabelLen - 1] = '\0';
    properties.shortLabel[kVstMaxShortLabelLen - 1] = '\0';
    return properties;
}

std::optional<VstPinProperties> VstInstance::outputProperties(int32_t pin) {
    VstPinProperties properties{};
    if (dispatch(effGetOutputProperties, pin, 0, &properties) == 0) return std::nullopt;
    properties.label[kVstMaxLabelLen - 1] = '\0';
    properties.shortLabel[kVstMaxShortLabelLen - 1] = '\0';
    return properties;
}

std::optional<ERect> VstInstance::editorRect() {
    ERect* rect = nullptr;
    // The plug-in stores a pointer to its own rectangle here; the rectangle is copied out before
    // returning.
    dispatch(effEditGetRect, 0, 0, &rect);
    if (rect == nullptr) return std::nullopt;
    return *rect;
}

bool VstInstance::openEditor(uintptr_t parentWindow) {
    if (effect_ == nullptr || editorOpen_) return false;
    // The flag follows the plug-in's answer, so a refused open leaves the editor closed and a
    // later openEditor may try again.
    editorOpen_ = dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parentWindow)) != 0;
    return editorOpen_;
}

void VstInstance::idleEditor() {
    if (editorOpen_) dispatch(effEditIdle);
}

void VstInstance::closeEditor() {
    // Sends effEditClose once per open: a second call returns here.
    if (!editorOpen_) return;
    dispatch(effEditClose);
    editorOpen_ = false;
}
