// The plug-in object the host talks to: answers the dispatcher requests, owns the parameter
// values, the synth engine, the patch state and the editor. Each operation names the thread
// it is called on.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

#include "vst/AudioEffectX.h"
#include "engine/ParameterSink.h"
#include "engine/ParameterValues.h"
#include "engine/SynthEngine.h"
#include "patch/HostChunk.h"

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

    // The whole state for the host's project: parameters, chord memory, MIDI-learn map and
    // patch path in a 2052-byte record. The preset/bank flag is ignored. Host thread.
    VstInt32 getChunk(void** data, bool isPreset = false) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset = false) override;

    // ---- Operations of the editor and the tools (UI thread) -----------------------------
    // Every parameter back to its default; the patch becomes "Init Patch.repatch".
    void InitPatch();
    // MIDI learn on or off.
    void toggleMidiLearn();

    // Patch files. A load releases the sounding notes, resets to the defaults, reads the file
    // and re-sends every value; false when the file cannot be read or holds no value. A save
    // writes the current values and the chord memory; false when the file cannot be written,
    // and an existing file then stays as it was.
    bool SavePatch(const char* path);
    bool LoadPatch(const char* path);
    // A single-tone Alpha Juno dump: sets its 36 tone parameters and takes its name; false
    // for a file that cannot be opened, is shorter than 54 bytes or has another header.
    bool ImportSysex(const char* path);
    // The same for a dump already in memory.
    bool importSysexBytes(std::span<const uint8_t> bytes);
    // The folder of the factory patches and the default patch, ending with "/".
    const char* currentInstallPath() const noexcept { return installPath; }

    SynthEngine& synthEngine() noexcept { return *engine; }
    const SynthEngine& synthEngine() const noexcept { return *engine; }
    const char* currentPatchName() const noexcept { return patchName; }
    const char* currentPatchDir() const noexcept { return patchDir; }
    // Set when a patch file is loaded or a chunk restored; the editor reads and clears it.
    std::atomic<uint8_t> paramsReloaded{0};

private:
    void loadDefaultPatch();
    void resendAllParameters();

    ParameterValues paramValues;
    // Handed to the host by getChunk; stays valid until the next getChunk or setChunk.
    std::array<uint8_t, kChunkSize> chunkData{};
    std::unique_ptr<SynthEngine> engine;
    char patchDir[kTextCapacity] = {};
    char patchName[kTextCapacity] = {};
    char installPath[kPathCapacity] = {};
};
