// The option menu's entries and commands, the patch folder step and the status display pass
// of VelmGui. What the panel needs from them today: the status pass mirrors the plug-in into
// the LED and the wheels. The menu's entries, its commands and the display line come next,
// in their own files, called from here.
#include "editor/VelmGui.h"

void VelmGui::rebuildMenu() {}

void VelmGui::executeCommand(int32_t /*command*/) {}

void VelmGui::stepPatchList(int32_t /*steps*/) {}

void VelmGui::updateStatus() {
    mirrorPluginIntoPanel();
}
