/*
 * Connects a host's AEffect structure to the C++ AudioEffect object. The constructor fills cEffect
 * with the free entry functions below and stores this in cEffect.object; each entry reads that
 * pointer back and forwards to the matching virtual method, and dispatcher maps opcodes onto the
 * remaining virtuals. The object owns its editor, and an effClose call ends the object's life.
 */
#include "vst/AudioEffect.h"

#include <cstring>

namespace {

// A null AEffect gives a null object, so every entry below answers 0 or does nothing rather than
// dereferencing it.
AudioEffect* effectObject(AEffect* effect) {
    return effect != nullptr ? static_cast<AudioEffect*>(effect->object) : nullptr;
}

VstIntPtr dispatchEntry(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                        float opt) {
    AudioEffect* object = effectObject(effect);
    return object != nullptr ? object->dispatcher(opcode, index, value, ptr, opt) : 0;
}

void processReplacingEntry(AEffect* effect, float** inputs, float** outputs, VstInt32 sampleFrames) {
    if (AudioEffect* object = effectObject(effect)) object->processReplacing(inputs, outputs, sampleFrames);
}

void processDoubleReplacingEntry(AEffect* effect, double** inputs, double** outputs, VstInt32 sampleFrames) {
    if (AudioEffect* object = effectObject(effect)) object->processDoubleReplacing(inputs, outputs, sampleFrames);
}

// The old accumulating entry: present for hosts that look for it, does nothing.
void processAccumulatingEntry(AEffect*, float**, float**, VstInt32) {}

void setParameterEntry(AEffect* effect, VstInt32 index, float value) {
    if (AudioEffect* object = effectObject(effect)) object->setParameter(index, value);
}

// Answers 0.0f when there is no object to ask.
float getParameterEntry(AEffect* effect, VstInt32 index) {
    AudioEffect* object = effectObject(effect);
    return object != nullptr ? object->getParameter(index) : 0.0f;
}

}  // namespace

AudioEffect::AudioEffect(audioMasterCallback audioMasterCallbackOfHost, VstInt32 programCount,
                         VstInt32 parameterCount)
    : audioMaster(audioMasterCallbackOfHost), numPrograms(programCount), numParams(parameterCount) {
    // The host keeps its own pointers in resvd1/resvd2: the whole structure starts at zero.
    std::memset(&cEffect, 0, sizeof(cEffect));
    // These assignments must follow the memset, or it would wipe them.
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchEntry;
    cEffect.process = processAccumulatingEntry;
    cEffect.setParameter = setParameterEntry;
    cEffect.getParameter = getParameterEntry;
    cEffect.numPrograms = programCount;
    cEffect.numParams = parameterCount;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.ioRatio = 1.0f;
    // This is the pointer effectObject reads back, so the entries can reach the object as soon as
    // the host holds cEffect.
    cEffect.object = this;
    cEffect.uniqueID = CCONST('N', 'o', 'E', 'f');
    cEffect.version = 1;
    cEffect.processReplacing = processReplacingEntry;
    cEffect.processDoubleReplacing = processDoubleReplacingEntry;
}

AudioEffect::~AudioEffect() {
    delete editor;
}

// The has-editor flag follows the pointer, so passing nullptr clears it; the destructor deletes
// whichever editor was set last.
void AudioEffect::setEditor(AEffEditor* newEditor) {
    editor = newEditor;
    setFlag(effFlagsHasEditor, editor != nullptr);
}

// With no host callback, every host request answers 0.
VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    return audioMaster != nullptr ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

void AudioEffect::setParameterAutomated(VstInt32 index, float value) {
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

VstInt32 AudioEffect::getMasterVersion() {
    const VstIntPtr version = callHost(audioMasterVersion);
    // A host that answers 0 is reported as version 1.
    return version != 0 ? static_cast<VstInt32>(version) : 1;
}

void AudioEffect::masterIdle() {
    callHost(audioMasterIdle);
}

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    switch (opcode) {
        case effOpen:
            open();
            return 0;
        case effClose:
            close();
            // The object is destroyed here; nothing after this line may touch a member, which is
            // why the return value is a constant.
            delete this;
            return 1;
        case effSetProgram:
            // Only programs the plug-in has; a negative number is refused as well.
            if (value >= 0 && value < numPrograms) setProgram(static_cast<VstInt32>(value));
            return 0;
        case effGetProgram:
            return getProgram();
        case effSetProgramName:
            if (ptr != nullptr) setProgramName(static_cast<char*>(ptr));
            return 0;
        case effGetProgramName:
            if (ptr != nullptr) getProgramName(static_cast<char*>(ptr));
            return 0;
        case effGetParamLabel:
            if (ptr != nullptr) getParameterLabel(index, static_cast<char*>(ptr));
            return 0;
        case effGetParamDisplay:
            if (ptr != nullptr) getParameterDisplay(index, static_cast<char*>(ptr));
            return 0;
        case effGetParamName:
            if (ptr != nullptr) getParameterName(index, static_cast<char*>(ptr));
            return 0;
        case effSetSampleRate:
            setSampleRate(opt);
            return 0;
        case effSetBlockSize:
            setBlockSize(static_cast<VstInt32>(value));
            return 0;
        case effMainsChanged:
            // Zero suspends and any other value resumes.
            if (value == 0) suspend();
            else resume();
            return 0;
        case effEditGetRect:
            if (editor == nullptr || ptr == nullptr) return 0;
            return editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
        case effEditOpen:
            // Answers 1 only when an editor exists and its open reports success; the base
            // AEffEditor::open records the window but returns false.
            return editor != nullptr && editor->open(ptr) ? 1 : 0;
        case effEditClose:
            if (editor != nullptr) editor->close();
            return 0;
        case effEditIdle:
            if (editor != nullptr) editor->idle();
            return 0;
        case effIdentify:
            return CCONST('N', 'v', 'E', 'f');
        case effGetChunk:
            if (ptr == nullptr) return 0;
            // A null pointer answers 0 without asking the plug-in, and a nonzero index is passed
            // on as true.
            return getChunk(static_cast<void**>(ptr), index != 0);
        case effSetChunk:
            return setChunk(ptr, static_cast<VstInt32>(value), index != 0);
        // Opcodes without a case answer 0.
        default:
            return 0;
    }
}
