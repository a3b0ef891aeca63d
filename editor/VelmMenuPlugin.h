// The menu's and the status display's view of the real plug-in object.
#pragma once

#include "editor/MenuPlugin.h"

// A forward declaration is enough, because only a reference is held.
class VelmVST2;

// The only link between the menu and status code and the concrete plug-in class. MenuPlugin's
// interface keeps those callers free of VelmVST2.
class VelmMenuPlugin final : public MenuPlugin {
public:
    // Holds a reference and does not own it, so the plug-in must outlive this object; in VelmGui
    // the plug-in already owns the editor.
    explicit VelmMenuPlugin(VelmVST2& edited) noexcept : plugin(edited) {}

    const char* patchFolder() const override;
    const char* patchFileName() const override;
    bool loadPatch(const char* path) override;
    bool savePatch(const char* path) override;
    bool importSysex(const char* path) override;
    void initPatch() override;
    void allNotesOff() override;
    float getParameter(int32_t index) override;
    void setParameter(int32_t index, float value) override;
    void getParameterName(int32_t index, char* text) override;
    void getParameterDisplay(int32_t index, char* text) override;
    bool midiLearnActive() const override;
    void toggleMidiLearn() override;
    int32_t learnTarget() const override;
    int32_t controllerBinding(int32_t controller) const override;

private:
    VelmVST2& plugin;
};
