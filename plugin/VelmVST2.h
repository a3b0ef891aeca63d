// The plug-in object the host talks to: answers the dispatcher requests, owns the parameter
// values, the synth engine, the patch state and the editor. Each operation names the thread
// it is called on.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "plugin/AudioEffectX.h"
#include "engine/ParameterSink.h"
#include "engine/ParameterValues.h"
#include "engine/SynthEngine.h"

class VelmVST2 : public AudioEffectX, public ParameterSink {
public:
    static constexpr VstInt32 kUniqueId = CCONST('V', 'e', 'l', 'm');
    static constexpr int kTextCapacity = 256;   // folder and file names
    static constexpr int kPathCapacity = 1024;  // paths

    explicit VelmVST2(audioMasterCallback hostCallback);
    ~VelmVST2() override;

    // ---- Host requests (any host thread unless named) -----------------------------------
    void setBlockSize(VstInt32 blockSize) override;
    // Audio thread.
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    VstInt32 processEvents(VstEvents* events) override;

    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;

    bool getOutputProperties(VstInt32 index, VstPinProperties* properties) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 canDo(char* text) override;

    // ---- Operations of the editor and the tools (UI thread) -----------------------------
    // Every parameter back to its default; the patch becomes "Init Patch.repatch".
    void InitPatch();
    // MIDI learn on or off.
    void toggleMidiLearn();

    SynthEngine& synthEngine() noexcept { return *engine; }
    const SynthEngine& synthEngine() const noexcept { return *engine; }
    const char* currentPatchName() const noexcept { return patchName; }
    const char* currentPatchDir() const noexcept { return patchDir; }
    // Set when a patch file is loaded or a chunk restored; the editor reads and clears it.
    std::atomic<uint8_t> paramsReloaded{0};

private:
    ParameterValues paramValues;
    std::unique_ptr<SynthEngine> engine;
    char patchDir[kTextCapacity] = {};
    char patchName[kTextCapacity] = {};
};
