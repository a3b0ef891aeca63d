/*
 * Passes each MenuPlugin query and command on to the VelmVST2 object. Patch, parameter and
 * learn-toggle calls go to the plug-in's own methods, while notes-off and learn state go through
 * its synthEngine(). Nothing is kept here beyond the reference.
 */
#include "editor/VelmMenuPlugin.h"

#include "plugin/VelmVST2.h"

const char* VelmMenuPlugin::patchFolder() const { return plugin.currentPatchDir(); }
const char* VelmMenuPlugin::patchFileName() const { return plugin.currentPatchName(); }
bool VelmMenuPlugin::loadPatch(const char* path) { return plugin.LoadPatch(path); }
bool VelmMenuPlugin::savePatch(const char* path) { return plugin.SavePatch(path); }
bool VelmMenuPlugin::importSysex(const char* path) { return plugin.ImportSysex(path); }
void VelmMenuPlugin::initPatch() { plugin.InitPatch(); }
// This only asks the engine to stop all notes; it does not silence them here.
void VelmMenuPlugin::allNotesOff() { plugin.synthEngine().requestAllNotesOff(); }
float VelmMenuPlugin::getParameter(int32_t index) { return plugin.getParameter(index); }
// Goes to the plug-in's setParameter, not to setParameterAutomated as the editor's controls do.
void VelmMenuPlugin::setParameter(int32_t index, float value) { plugin.setParameter(index, value); }
void VelmMenuPlugin::getParameterName(int32_t index, char* text) { plugin.getParameterName(index, text); }
void VelmMenuPlugin::getParameterDisplay(int32_t index, char* text) { plugin.getParameterDisplay(index, text); }
bool VelmMenuPlugin::midiLearnActive() const { return plugin.synthEngine().learn.isActive(); }
void VelmMenuPlugin::toggleMidiLearn() { plugin.toggleMidiLearn(); }
// The learn target and the bindings are read straight from the engine's learn state on each call,
// and nothing is cached.
int32_t VelmMenuPlugin::learnTarget() const { return plugin.synthEngine().learn.lastChangedParameter(); }
int32_t VelmMenuPlugin::controllerBinding(int32_t controller) const {
    return plugin.synthEngine().learn.binding(controller);
}
