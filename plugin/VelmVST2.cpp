#include "plugin/VelmVST2.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "patch/BoundedText.h"
#include "patch/InstallPath.h"
#include "patch/PatchPath.h"
#include "patch/PatchReader.h"
#include "patch/PatchValues.h"
#include "patch/PatchWriter.h"
#include "patch/SysexTone.h"
#include "params/ParamTable.h"
#include "params/ParamTexts.h"
#include "params/SaturatingConversion.h"

namespace {

constexpr const char* kInitPatchName = "Init Patch.repatch";

void copyText(char* destination, size_t capacity, const char* text) {
    std::snprintf(destination, capacity, "%s", text);
}

// The values InitPatch leaves: every row's default in table order over the current values.
PatchValues withTableDefaults(PatchValues values) noexcept {
    for (const ParamInfo& row : ParamTable) values[static_cast<size_t>(row.index)] = toNormalised(row, row.defaultValue);
    return values;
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
    loadDefaultPatch();
    paramsReloaded.store(0);
    setEditor(nullptr);
}

VelmVST2::~VelmVST2() {
    // The editor goes first, while everything it may still call is alive: closing an open
    // window can end an edit gesture or send a value back through setParameter.
    AEffEditor* ownEditor = editor;
    setEditor(nullptr);
    delete ownEditor;
    engine.reset();
}

// The host's block size is not needed: any block length is rendered.
void VelmVST2::setBlockSize(VstInt32 /*blockSize*/) {}

VstInt32 VelmVST2::processEvents(VstEvents* hostEvents) {
    std::array<BlockEvent, EventBuffer::kCapacity> midi;
    size_t stored = 0;
    const VstInt32 count = hostEvents != nullptr ? hostEvents->numEvents : 0;
    VstEvent* const* eventPointers = hostEvents != nullptr ? hostEvents->events : nullptr;
    for (VstInt32 i = 0; i < count && stored < midi.size(); ++i) {
        // The list holds numEvents pointers although the structure declares two.
        const VstEvent* event = eventPointers[i];
        // System-exclusive and other event kinds carry no MIDI bytes at this place.
        if (event == nullptr || event->type != kVstMidiType) continue;
        const auto* midiEvent = reinterpret_cast<const VstMidiEvent*>(event);
        midi[stored++] = BlockEvent{midiEvent->deltaFrames, static_cast<uint8_t>(midiEvent->midiData[0]),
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

// ---- Patch files, sysex, host chunk ---------------------------------------------------------

// Host thread, during construction. The patch folder comes from the settings file (or the
// documents folder); a missing default patch leaves the defaults of InitPatch.
void VelmVST2::loadDefaultPatch() {
    copyBounded(installPath, findInstallPath());
    copyBounded(patchDir, installPath);
    copyBounded(patchName, kDefaultPatchName);
    const std::string path = std::string(installPath) + kDefaultPatchName;
    LoadPatch(path.c_str());
}

// Every slot through setParameter, so an open editor follows; the last one changed is 58.
void VelmVST2::resendAllParameters() {
    for (int32_t i = 0; i < param::kNumParams; ++i) setParameter(i, paramValues.get(i));
}

// UI thread. The chord slots 48..54 receive the engine's chord memory as plain numbers before
// writing (the file then holds count x 6 and offset x 127; reading divides them back).
bool VelmVST2::SavePatch(const char* path) {
    const ChordMemory chord = engine->currentChordMemory();
    paramValues.set(param::chordcount, static_cast<float>(chord.count));
    for (int32_t i = 0; i < ChordMemory::kMaxNotes; ++i) {
        paramValues.set(param::chordnote0 + i, static_cast<float>(chord.notes[static_cast<size_t>(i)]));
    }
    PatchValues values{};
    for (int32_t i = 0; i < param::kNumParams; ++i) values[static_cast<size_t>(i)] = paramValues.get(i);

    if (path == nullptr || !savePatchFile(path, values)) {
        std::printf("Could not open output file:%s\n", path != nullptr ? path : "");
        std::fflush(stdout);
        return false;
    }
    splitPatchPath(path, patchDir, patchName);
    return true;
}

// UI or host thread. The notes are released and the chord memory replaced on the audio
// thread at its next block.
bool VelmVST2::LoadPatch(const char* path) {
    PatchValues current{};
    for (int32_t i = 0; i < param::kNumParams; ++i) current[static_cast<size_t>(i)] = paramValues.get(i);
    PatchValues values = withTableDefaults(current);
    const PatchFileLoad result = loadPatchFile(path, values);
    if (result == PatchFileLoad::cannotOpen) return false;

    engine->requestAllNotesOff();
    InitPatch();
    splitPatchPath(path, patchDir, patchName);
    // Only slots with a row can come from the file; the others (the wheel positions among
    // them) may change meanwhile on another thread and are left alone.
    for (const ParamInfo& row : ParamTable) paramValues.set(row.index, values[static_cast<size_t>(row.index)]);

    // The chord slots hold plain numbers after a load; this happens whether or not the file
    // held any value.
    ChordMemory chord;
    chord.count = truncateSaturating(values[param::chordcount]);
    for (size_t i = 0; i < chord.notes.size(); ++i) chord.notes[i] = truncateSaturating(values[param::chordnote0 + i]);
    engine->requestChordMemory(chord);

    if (result != PatchFileLoad::loaded) return false;
    paramsReloaded.store(1);
    resendAllParameters();
    return true;
}

// UI thread.
bool VelmVST2::ImportSysex(const char* path) {
    std::array<uint8_t, kSysexToneBytes> bytes{};
    size_t length = 0;
    if (!readSysexFile(path, bytes, length)) {
        std::printf("VelmVST2::ImportSysex() Couldn't open input file\n");
        std::fflush(stdout);
        return false;
    }
    return importSysexBytes({bytes.data(), length});
}

// Notes, defaults and the parameters outside the tone's 36 (portamento, play mode, chord
// memory, volume, switches, learn map) stay as they are.
bool VelmVST2::importSysexBytes(std::span<const uint8_t> bytes) {
    SysexTone tone;
    if (!decodeSysexTone(bytes, tone)) {
        std::printf("Not an Alpha Juno Sysex Patch\n");
        std::printf("Try setting MIDI Excl on your Alpha Juno\n");
        std::printf("and use the Alpha Base software to save a single patch\n");
        std::fflush(stdout);
        return false;
    }
    for (size_t i = 0; i < kSysexToneParams; ++i) setParameter(tone.indices[i], tone.values[i]);
    copyBounded(patchName, tone.name.data());
    return true;
}

VstInt32 VelmVST2::getChunk(void** data, bool /*isPreset*/) {
    ChunkState state;
    for (int32_t i = 0; i < param::kNumParams; ++i) state.values[static_cast<size_t>(i)] = paramValues.get(i);
    const ChordMemory chord = engine->currentChordMemory();
    state.chord.count = chord.count;
    for (size_t i = 0; i < kChunkChordNotes; ++i) state.chord.notes[i] = chord.notes[i];
    for (int32_t cc = 0; cc < MidiLearn::kControllers; ++cc) {
        state.controllerMap[static_cast<size_t>(cc)] = engine->learn.binding(cc);
    }
    state.patchFolder = patchDir;
    state.patchName = patchName;
    writeChunk(state, chunkData);
    if (data != nullptr) *data = chunkData.data();
    return static_cast<VstInt32>(kChunkSize);
}

// A chunk restores only the fields its version includes and its size holds completely. One
// too short to hold its version changes nothing at all.
VstInt32 VelmVST2::setChunk(void* data, VstInt32 byteSize, bool /*isPreset*/) {
    const size_t size = (data == nullptr || byteSize <= 0) ? 0 : std::min(static_cast<size_t>(byteSize), kChunkSize);
    const std::span<const uint8_t> bytes(static_cast<const uint8_t*>(data), size);
    const RestoredChunk restored = readChunk(bytes);
    if (!restored.hasVersion) return byteSize;
    std::copy(bytes.begin(), bytes.end(), chunkData.begin());

    if (restored.hasValues) {
        for (int32_t i = 0; i < param::kNumParams; ++i) paramValues.set(i, restored.values[static_cast<size_t>(i)]);
    }
    // Any chunk resets the chord to the played note alone, unless it carries its own.
    ChordMemory chord = engine->currentChordMemory();
    chord.count = 1;
    chord.notes[0] = 0;
    if (restored.hasChord) {
        chord.count = restored.chord.count;
        for (size_t i = 0; i < kChunkChordNotes; ++i) chord.notes[i] = restored.chord.notes[i];
    }
    engine->requestChordMemory(chord);
    if (restored.hasControllerMap) {
        for (int32_t cc = 0; cc < MidiLearn::kControllers; ++cc) {
            engine->learn.setBinding(cc, restored.controllerMap[static_cast<size_t>(cc)]);
        }
    }
    if (restored.hasPath) splitPatchPath(boundedView(restored.path), patchDir, patchName);

    paramsReloaded.store(1);
    resendAllParameters();
    return byteSize;
}
