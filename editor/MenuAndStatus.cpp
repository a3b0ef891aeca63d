// VelmGui's option menu, patch list step and status pass: the window's side of
// OptionMenuCommands and StatusDisplay, which hold the logic and the state.
#include "editor/VelmGui.h"

#include "ui/CFrame.h"

void VelmGui::attachMenuAndDisplay() {
    status.attachLabels(displayText, displayHighlight);
    menu.attachMenu(optionMenu);
}

void VelmGui::rebuildMenu() {
    attachMenuAndDisplay();
    menu.rebuildMenu();
}

void VelmGui::executeCommand(int32_t command) {
    menu.executeCommand(command);
}

void VelmGui::stepPatchList(int32_t steps) {
    menu.stepPatchList(steps);
}

void VelmGui::updateStatus() {
    status.updateStatus();
    mirrorPluginIntoPanel();
    menu.rewriteMenuTitles();
}

void VelmGui::markFrameDirty() {
    if (frame != nullptr) redrawWholePanel();
}

void VelmGui::redrawAfterPasses(int32_t passes) {
    redrawCountdown = passes;
}

// A file dialog is open: the panel keeps answering Expose from its back buffer.
void VelmGui::serviceWhileModal() {
    if (frame == nullptr) return;
    if (IPlatformFrame* platform = frame->getPlatformFrame()) platform->serviceWhileModal();
}
