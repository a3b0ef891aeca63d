// What the option menu and the status display use of the plug-in: the patch operations, the
// parameters with their names and texts, and the MIDI learn state. An interface, so both can
// be driven without a host. UI thread.
#pragma once

#include <cstdint>

class MenuPlugin {
public:
    static constexpr int32_t kTextCapacity = 256;  // parameter names and texts, file names

    virtual ~MenuPlugin() = default;

    // The current patch: its folder (no final "/" after a load) and its file name.
    virtual const char* patchFolder() const = 0;
    virtual const char* patchFileName() const = 0;

    // Each true on success.
    virtual bool loadPatch(const char* path) = 0;
    virtual bool savePatch(const char* path) = 0;
    virtual bool importSysex(const char* path) = 0;
    // Every parameter to its default; the patch becomes "Init Patch.repatch".
    virtual void initPatch() = 0;
    // Releases every sounding note (carried out by the audio thread).
    virtual void allNotesOff() = 0;

    virtual float getParameter(int32_t index) = 0;
    // Stores a value without telling the host.
    virtual void setParameter(int32_t index, float value) = 0;
    // Both write nothing for an index without a name.
    virtual void getParameterName(int32_t index, char* text) = 0;
    virtual void getParameterDisplay(int32_t index, char* text) = 0;

    virtual bool midiLearnActive() const = 0;
    // Learn on; or off, removing the target's controller when none arrived meanwhile.
    virtual void toggleMidiLearn() = 0;
    // The parameter changed last (the learn target); -1 for none.
    virtual int32_t learnTarget() const = 0;
    // The parameter controller `controller` (0..127) moves; -1 for none.
    virtual int32_t controllerBinding(int32_t controller) const = 0;
};
