#include "plugin/VelmVST2.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "plugin/ParamTable.h"
#include "plugin/ParamTexts.h"

namespace {

constexpr const char* kInitPatchName = "Init Patch.repatch";

void copyText(char* destination, size_t capacity, const char* text) {
    std::snprintf(destination, capacity, "%s", text);
}

}  // namespace

VelmVST2::VelmVST2(audioMasterCallback hostCallback)
    : AudioEffectX(hostCallback, 1, param::kNumHostParams) {
    setNumInputs(0);
    setNumOutputs(2);
    setUniqueID(kUniqueId);
    canProcessReplacing();
    InitPatch();
    isSynth();
    programsAreChunks();
    engine = std::make_unique<SynthEngine>(paramValues, *this);
    paramsReloaded.store(0);
    setEditor(nullptr);
}

VelmVST2::~VelmVST2() {
    engine.reset();
}

// The host's block size is not needed: any block length is rendered.
void VelmVST2::setBlockSize(VstInt32 /*blockSize*/) {}

VstInt32 VelmVST2::processEvents(VstEvents* hostEvents) {
    std::array<MidiEvent, EventBuffer::kCapacity> midi;
    size_t stored = 0;
    const VstInt32 count = hostEvents != nullptr ? hostEvents->numEvents : 0;
    for (VstInt32 i = 0; i < count && stored < midi.size(); ++i) {
        const VstEvent* event = hostEvents->events[i];
        // System-exclusive and other event kinds carry no MIDI bytes at this place.
        if (event == nullptr || event->type != kVstMidiType) continue;
        const auto* midiEvent = reinterpret_cast<const VstMidiEvent*>(event);
        midi[stored++] = MidiEvent{midiEvent->deltaFrames, static_cast<uint8_t>(midiEvent->midiData[0]),
                                   static_cast<uint8_t>(midiEvent->midiData[1]),
                                   static_cast<uint8_t>(midiEvent->midiData[2])};
    }
    engine->storeEvents({midi.data(), stored});
    return 1;
}

void VelmVST2::processReplacing(float** /*inputs*/, float** outputs, VstInt32 sampleFrames) {
    getTimeInfo(kVstPpqPosValid | kVstTempoValid);
    // A block of no frames still handles its events; a host that sends frames without
    // buffers gets nothing rendered.
    const bool hasBuffers = outputs != nullptr && outputs[0] != nullptr && outputs[1] != nullptr;
    if (!hasBuffers && sampleFrames > 0) return;
    float* left = hasBuffers ? outputs[0] : nullptr;
    float* right = hasBuffers ? outputs[1] : nullptr;
    engine->processBlock(left, right, hasBuffers ? sampleFrames : 0, getSampleRate());
}

// Any thread. Stores the value, makes it the MIDI learn target and lets the editor follow;
// the engine takes it at its next segment.
void VelmVST2::setParameter(VstInt32 index, float value) {
    if (!ParameterValues::isStored(index)) return;
    if (engine) engine->learn.noteParameterChanged(index);
    paramValues.set(index, value);
    if (editor != nullptr) editor->setParameter(index, value);
}

float VelmVST2::getParameter(VstInt32 index) {
    return paramValues.get(index);
}

// No parameter has a unit label.
void VelmVST2::getParameterLabel(VstInt32 /*index*/, char* /*label*/) {}

void VelmVST2::getParameterDisplay(VstInt32 index, char* text) {
    writeParameterDisplay(index, getParameter(index), text);
}

void VelmVST2::getParameterName(VstInt32 index, char* text) {
    writeParameterName(index, text);
}

bool VelmVST2::getOutputProperties(VstInt32 index, VstPinProperties* properties) {
    if (index < 0 || index > 1) return false;
    std::snprintf(properties->label, sizeof(properties->label), "Velm %1d", index + 1);
    properties->flags = kVstPinIsActive | kVstPinIsStereo;
    return true;
}

bool VelmVST2::getEffectName(char* name) {
    std::strcpy(name, "Velmora");
    return true;
}

bool VelmVST2::getVendorString(char* text) {
    std::strcpy(text, "Orlenwick");
    return true;
}

bool VelmVST2::getProductString(char* text) {
    std::strcpy(text, "Velm");
    return true;
}

VstInt32 VelmVST2::canDo(char* text) {
    for (const char* feature : {"receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo"}) {
        if (std::strcmp(text, feature) == 0) return 1;
    }
    return -1;
}

// Later rows overwrite earlier ones: index 38 ends at 1.0 and index 43 at 100/127. The slots
// without a row keep their values.
void VelmVST2::InitPatch() {
    for (const ParamInfo& row : ParamTable) setParameter(row.index, toNormalised(row, row.defaultValue));
    copyText(patchName, sizeof(patchName), kInitPatchName);
}

void VelmVST2::toggleMidiLearn() {
    engine->learn.toggle();
}
