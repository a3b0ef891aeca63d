/*
 * Carries out the option menu's commands for the editor window. rebuildMenu lays out the fixed
 * entries, then the current folder's patch files, and records each switch entry's index so that
 * executeCommand can map a chosen index back to its action. Load, save and import run the file
 * dialog through chooseFile, then call the plug-in, and send failures to the status display.
 * stepPatchList walks the list scanned by the last rebuild. While the menu pointer is null, the
 * rebuild and title updates do nothing.
 */
#include "editor/OptionMenuCommands.h"

#include <cstdio>
#include <string>
#include <utility>

#include "editor/MenuCommandSurface.h"
#include "editor/MenuPlugin.h"
#include "editor/StatusDisplay.h"
#include "params/ParamIndex.h"
#include "ui/COptionMenu.h"

namespace {

// Given without the dot, it serves both as the scan filter for the patch list and as the dialogs'
// default extension.
constexpr const char* kPatchExtension = "repatch";
constexpr const char* kLoadError = "Error loading patch!";
constexpr const char* kSaveError = "Error saving patch!";
constexpr const char* kSysexError = "Not an Alpha Juno Sysex file";

// Both dialogs open in the current patch's folder with its file name filled in; only the mode and
// title differ.
FileDialogRequest patchDialogRequest(FileDialogMode mode, const MenuPlugin& plugin) {
    FileDialogRequest request;
    request.mode = mode;
    request.title = mode == FileDialogMode::save ? "Save Velmora Patch" : "Load Velmora Patch";
    request.initialFolder = plugin.patchFolder();
    request.initialName = plugin.patchFileName();
    request.filterName = "Velmora Patch (*.repatch)";
    request.filterPattern = "*.repatch";
    request.defaultExtension = kPatchExtension;
    return request;
}

// The import dialog opens in the folder of the last imported file.
FileDialogRequest sysexDialogRequest(const char* lastSysexPath) {
    FileDialogRequest request;
    request.mode = FileDialogMode::open;
    request.title = "Import Alpha Juno Sysex";
    // The folder is the text before the last '/': "/patches/a.syx" gives "/patches", while
    // "/a.syx" gives an empty substring that the next line replaces with "/". A path with no slash
    // sets no folder.
    const std::string last = lastSysexPath;
    const size_t slash = last.rfind('/');
    if (slash != std::string::npos) request.initialFolder = last.substr(0, slash);
    if (slash == 0) request.initialFolder = "/";
    request.filterName = "Alpha Juno Sysex (*.syx)";
    request.filterPattern = "*.syx";
    request.defaultExtension = "syx";
    return request;
}

const char* onOff(bool on) noexcept {
    return on ? "On" : "Off";
}

}  // namespace

OptionMenuCommands::OptionMenuCommands(MenuPlugin& editedPlugin, StatusDisplay& statusDisplay,
                                       MenuCommandSurface& editorSurface, FileDialog dialog)
    : plugin(editedPlugin), status(statusDisplay), surface(editorSurface), fileDialog(std::move(dialog)) {}

// The first patch index is recorded only after the fixed entries are added, so every index at or
// past it is a patch file.
void OptionMenuCommands::rebuildMenu() {
    if (menu == nullptr) return;
    menu->removeAllEntry();
    addFixedEntries();
    menuIndexFirstPatch = menu->getNbEntries();
    addPatchEntries();
}

// Load, Save and Import use the fixed indices 0, 1 and 3, which holds only because the separator
// counts as entry 2. Each later command records getNbEntries just before its add. The titles
// written here are replaced by rewriteMenuTitles from the current state.
void OptionMenuCommands::addFixedEntries() {
    menu->addEntry("Load Patch");
    menu->addEntry("Save Patch");
    menu->addSeparator();
    menu->addEntry("Import Alpha Juno Sysex");
    menu->addSeparator();
    menuIndexMidiLearn = menu->getNbEntries();
    menu->addEntry("MIDI Learn: Off");
    menuIndexShowName = menu->getNbEntries();
    menu->addEntry("Show patch name: On");
    menu->addSeparator();
    menuIndexAftertouch = menu->getNbEntries();
    menu->addEntry("Aftertouch: On");
    menuIndexRetrigDco = menu->getNbEntries();
    menu->addEntry("Retrigger DCO: On");
    menuIndexRetrigLfo = menu->getNbEntries();
    menu->addEntry("Retrigger LFO: On");
    menu->addSeparator();
    menuIndexInitPatch = menu->getNbEntries();
    menu->addEntry("Initialize Patch");
    menu->addSeparator();
}

// The files of the scanned folder itself, in the order the folder listed them.
void OptionMenuCommands::addPatchEntries() {
    // A fresh list drops the old scan's entries and cursor, and also its extensions, so the
    // extension is added again. With recursion off and depth 0, only the folder's own matching
    // files are collected.
    patchFiles = PatchFileList();
    patchFiles.setRecursive(false);
    patchFiles.addExtension(kPatchExtension);
    patchFiles.scan(plugin.patchFolder(), 0);
    if (patchFiles.empty()) return;
    // With recursion off, every entry is a depth-0 file; the depth and folder tests still keep the
    // menu to the first level's files.
    const int32_t firstDepth = patchFiles.entries().front().depth;
    for (const PatchFileEntry& entry : patchFiles.entries()) {
        if (entry.depth == firstDepth && !entry.isFolder) menu->addEntry(entry.name.c_str());
    }
}

void OptionMenuCommands::rewriteMenuTitles() {
    char title[64];
    // One 64-byte buffer is reused for every title; snprintf truncates anything longer.
    std::snprintf(title, sizeof(title), "Midi Learn: %s", onOff(plugin.midiLearnActive()));
    setTitle(menuIndexMidiLearn, title);
    std::snprintf(title, sizeof(title), "Show patch name: %s", onOff(status.showPatchName != 0));
    setTitle(menuIndexShowName, title);
    // A switch parameter reads as On for any value above 0.
    std::snprintf(title, sizeof(title), "Aftertouch: %s", onOff(plugin.getParameter(param::aftertouchenabled) > 0.0f));
    setTitle(menuIndexAftertouch, title);
    std::snprintf(title, sizeof(title), "Retrigger DCO: %s", onOff(plugin.getParameter(param::retrigdco) > 0.0f));
    setTitle(menuIndexRetrigDco, title);
    std::snprintf(title, sizeof(title), "Retrigger LFO: %s", onOff(plugin.getParameter(param::retriglfo) > 0.0f));
    setTitle(menuIndexRetrigLfo, title);
}

void OptionMenuCommands::setTitle(int32_t index, const char* title) {
    if (menu == nullptr) return;
    if (CMenuItem* entry = menu->getEntry(index)) entry->setTitle(title);
}

void OptionMenuCommands::executeCommand(int32_t index) {
    if (index == kLoadPatch) {
        loadThroughDialog();
    } else if (index == kSavePatch) {
        saveThroughDialog();
    } else if (index == kImportSysex) {
        importThroughDialog();
    } else if (index == menuIndexMidiLearn) {
        plugin.toggleMidiLearn();
    } else if (index == menuIndexShowName) {
        // Flips the flag between 0 and 1.
        status.showPatchName = 1 - status.showPatchName;
    } else if (index == menuIndexAftertouch) {
        toggleSwitchParameter(param::aftertouchenabled);
    } else if (index == menuIndexRetrigDco) {
        toggleSwitchParameter(param::retrigdco);
    } else if (index == menuIndexRetrigLfo) {
        toggleSwitchParameter(param::retriglfo);
    } else if (index == menuIndexInitPatch) {
        initialisePatch();
    } else if (index >= menuIndexFirstPatch && menuIndexFirstPatch >= 0) {
        loadListedPatch(index);
    }
}

FileDialogResult OptionMenuCommands::chooseFile(const FileDialogRequest& request) {
    // While the dialog is open, this callback lets the window keep its panel drawn.
    FileDialogResult result = fileDialog.show(request, [this] { surface.serviceWhileModal(); });
    // When no dialog program exists, the display says so for kErrorHoldPasses passes, and
    // userChose then returns false so the command stops silently.
    if (result.outcome == FileDialogOutcome::unavailable) status.showText(kNoFileDialogText, kErrorHoldPasses);
    return result;
}

// A path too long for the buffer is a choice that cannot be used: the command then fails as
// it would for a file it cannot read or write.
bool OptionMenuCommands::userChose(const FileDialogResult& choice) noexcept {
    return choice.outcome == FileDialogOutcome::chosen || choice.outcome == FileDialogOutcome::pathTooLong;
}

void OptionMenuCommands::loadThroughDialog() {
    const FileDialogResult choice = chooseFile(patchDialogRequest(FileDialogMode::open, plugin));
    if (!userChose(choice)) return;
    // A pathTooLong choice passes userChose but fails the chosen test here, so it ends in the load
    // error message.
    if (choice.outcome == FileDialogOutcome::chosen && plugin.loadPatch(choice.path.c_str())) {
        // After a load the current folder may be different, so the menu's patch list is rescanned
        // before the panel is redrawn.
        rebuildMenu();
        surface.markFrameDirty();
        status.statusMode = kStatusNormal;
    } else {
        status.showText(kLoadError, kErrorHoldPasses);
    }
}

void OptionMenuCommands::saveThroughDialog() {
    const FileDialogResult choice = chooseFile(patchDialogRequest(FileDialogMode::save, plugin));
    if (!userChose(choice)) return;
    if (choice.outcome == FileDialogOutcome::chosen && plugin.savePatch(choice.path.c_str())) {
        // A saved file may be new to the folder, so the list is rescanned to include it.
        rebuildMenu();
    } else {
        status.showText(kSaveError, kErrorHoldPasses);
    }
}

void OptionMenuCommands::importThroughDialog() {
    const FileDialogResult choice = chooseFile(sysexDialogRequest(lastSysexPath));
    if (!userChose(choice)) return;
    if (choice.outcome == FileDialogOutcome::chosen && plugin.importSysex(choice.path.c_str())) {
        // The copy goes through "%s" with the buffer size, so a path longer than kPathCapacity - 1
        // characters is truncated.
        std::snprintf(lastSysexPath, sizeof(lastSysexPath), "%s", choice.path.c_str());
    } else {
        // A failed import blinks its message for kSysexErrorPasses passes, while load and save
        // errors hold theirs for kErrorHoldPasses.
        status.blinkMessage(kSysexError, kSysexErrorPasses);
    }
}

// The entry's title names a file in the current patch's folder.
void OptionMenuCommands::loadListedPatch(int32_t index) {
    const CMenuItem* entry = menu != nullptr ? menu->getEntry(index) : nullptr;
    if (entry == nullptr) return;
    // joinFolderAndName adds a '/' only when the folder does not already end in one.
    const std::string path = joinFolderAndName(plugin.patchFolder(), entry->getTitle());
    if (plugin.loadPatch(path.c_str())) {
        status.statusMode = kStatusNormal;
    } else {
        status.showText(kLoadError, kErrorHoldPasses);
    }
    // Redraws now and again after kRedrawDelayPasses idle passes, whether or not the load
    // succeeded.
    surface.redrawAfterPasses(kRedrawDelayPasses);
    surface.markFrameDirty();
}

// The host is not told of these switches.
void OptionMenuCommands::toggleSwitchParameter(int32_t index) {
    // Any positive value becomes 0.0 and anything else becomes 1.0; updateStatus then refreshes
    // the display, the mirrored controls and the menu titles.
    plugin.setParameter(index, plugin.getParameter(index) > 0.0f ? 0.0f : 1.0f);
    surface.updateStatus();
}

// Sounding notes are released first, then every parameter is reset.
void OptionMenuCommands::initialisePatch() {
    plugin.allNotesOff();
    plugin.initPatch();
}

// A step of 0 (the rocker left with the pointer, or its wheel timer running out) loads
// nothing: reloading the current file would throw away unsaved edits.
void OptionMenuCommands::stepPatchList(int32_t step) {
    if (step == 0) return;
    // The current patch must appear, with exactly this folder and name, in the list from the last
    // rebuild; otherwise the position is -1 and nothing is loaded.
    const int32_t position = patchFiles.positionOf(plugin.patchFolder(), plugin.patchFileName());
    if (position < 0) return;
    // With 5 files, position 4 and a step of +1 give entry 0, and position 0 with a step of -1
    // gives entry 4.
    const PatchFileEntry* entry = patchFiles.stepFrom(position, step);
    if (entry == nullptr) return;
    const std::string path = joinFolderAndName(entry->folder, entry->name);
    if (plugin.loadPatch(path.c_str())) {
        // The folder is unchanged, so the menu is not rebuilt; only the panel is redrawn.
        surface.markFrameDirty();
        status.statusMode = kStatusNormal;
    } else {
        status.showText(kLoadError, kErrorHoldPasses);
    }
}
