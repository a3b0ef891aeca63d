// The option menu under the display: its entries, what each does, the patch list it shows
// and the rocker's step through that list. The fixed entries come first; the patch files of
// the current patch's folder follow. UI thread.
#pragma once

#include <cstdint>

#include "editor/PatchFileList.h"
#include "platform/FileDialog.h"

class COptionMenu;
class MenuCommandSurface;
class MenuPlugin;
class StatusDisplay;

class OptionMenuCommands {
public:
    static constexpr int32_t kLoadPatch = 0;
    static constexpr int32_t kSavePatch = 1;
    static constexpr int32_t kImportSysex = 3;
    static constexpr int32_t kPathCapacity = 1024;
    static constexpr int32_t kErrorHoldPasses = 100;
    static constexpr int32_t kSysexErrorPasses = 50;
    static constexpr int32_t kRedrawDelayPasses = 10;

    OptionMenuCommands(MenuPlugin& editedPlugin, StatusDisplay& statusDisplay, MenuCommandSurface& editorSurface,
                       FileDialog dialog = FileDialog());

    // The menu of an open window; null while it is closed.
    void attachMenu(COptionMenu* optionMenu) noexcept { menu = optionMenu; }

    // Fills the menu from scratch and rescans the current patch's folder.
    void rebuildMenu();
    // Performs the entry with this index; separators and unknown indices do nothing.
    void executeCommand(int32_t index);
    // Loads the patch `step` places from the current one in the list, wrapping at both ends.
    void stepPatchList(int32_t step);
    // The titles of the switch entries, from the current state.
    void rewriteMenuTitles();

    const PatchFileList& patchList() const noexcept { return patchFiles; }

    // Entry indices recorded by the last rebuild, each the entry count just before the entry.
    int32_t menuIndexMidiLearn = -1;
    int32_t menuIndexShowName = -1;
    int32_t menuIndexAftertouch = -1;
    int32_t menuIndexRetrigDco = -1;
    int32_t menuIndexRetrigLfo = -1;
    int32_t menuIndexInitPatch = -1;
    int32_t menuIndexFirstPatch = -1;
    // The file of the last successful sysex import; its folder opens the next import dialog.
    char lastSysexPath[kPathCapacity] = {};

private:
    void addFixedEntries();
    void addPatchEntries();
    void loadThroughDialog();
    void saveThroughDialog();
    void importThroughDialog();
    void loadListedPatch(int32_t index);
    void toggleSwitchParameter(int32_t index);
    void initialisePatch();
    // Runs the dialog. Says so in the display when no dialog program exists.
    FileDialogResult chooseFile(const FileDialogRequest& request);
    static bool userChose(const FileDialogResult& choice) noexcept;
    void setTitle(int32_t index, const char* title);

    MenuPlugin& plugin;
    StatusDisplay& status;
    MenuCommandSurface& surface;
    FileDialog fileDialog;
    COptionMenu* menu = nullptr;
    PatchFileList patchFiles;
};

// Shown when neither dialog program is installed.
inline constexpr const char* kNoFileDialogText = "No file dialog: install zenity";
