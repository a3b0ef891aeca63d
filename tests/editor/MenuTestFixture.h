// The option menu, its commands and the status display around a real plug-in object, with the
// toolkit's real label and menu views but no window: a patch folder of its own and stub dialog
// programs that answer what a user would choose.
#pragma once

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "PatchTestSupport.h"
#include "support/PluginHarness.h"
#include "editor/MenuCommandSurface.h"
#include "editor/OptionMenuCommands.h"
#include "editor/StatusDisplay.h"
#include "editor/VelmMenuPlugin.h"
#include "plugin/VelmVST2.h"
#include "ui/COptionMenu.h"
#include "ui/CTextLabel.h"

namespace menutest {

// Stands in for the editor window: one status pass is the display's step plus the titles.
struct RecordingSurface final : MenuCommandSurface {
    StatusDisplay* status = nullptr;
    OptionMenuCommands* commands = nullptr;
    int dirtyMarks = 0;
    int redrawDelay = 0;
    int modalServices = 0;

    void updateStatus() override {
        status->updateStatus();
        commands->rewriteMenuTitles();
    }
    void markFrameDirty() override { ++dirtyMarks; }
    void redrawAfterPasses(int32_t passes) override { redrawDelay = passes; }
    void serviceWhileModal() override { ++modalServices; }
};

class MenuTest : public ::testing::Test {
protected:
    MenuTest() {
        ::chmod(folder.path().c_str(), 0755);  // a test may run its commands as another user
        patchDir = folder.file("patches");
        std::filesystem::create_directory(patchDir);
        surface.status = &status;
        surface.commands = &commands;
        status.attachLabels(&displayText, &displayHighlight);
        commands.attachMenu(&menu);
    }
    ~MenuTest() override {
        displayText.forget();
        displayHighlight.forget();
        menu.forget();
    }

    // The current values saved under `name` in the patch folder.
    std::string savePatchAs(const std::string& name) {
        const std::string path = patchDir + "/" + name;
        EXPECT_TRUE(plugin->SavePatch(path.c_str()));
        return path;
    }
    // The dialog stub prints this path (an empty text: prints nothing, as a cancel does).
    void dialogAnswers(const std::string& path) { std::ofstream(folder.file("answer")) << path; }
    void passes(int count) {
        for (int i = 0; i < count; ++i) surface.updateStatus();
    }
    std::string shown() const { return displayText.getText(); }

    patchtest::TempFolder folder;
    std::string patchDir;
    testing_support::PluginHarness host;
    VelmVST2* plugin = &*host;
    VelmMenuPlugin menuPlugin{*plugin};
    StatusDisplay status{menuPlugin};
    RecordingSurface surface;
    std::string zenity = writeDialogStub();
    OptionMenuCommands commands{menuPlugin, status, surface, FileDialog({zenity, ""})};
    CTextLabel& displayText = *new CTextLabel(CRect(314, 16, 514, 40));
    CTextLabel& displayHighlight = *new CTextLabel(CRect(315, 17, 515, 41));
    COptionMenu& menu = *new COptionMenu(CRect(302, 42, 302, 42), nullptr, 12347);

private:
    // Prints the content of "answer" as its choice and records its arguments in "args".
    std::string writeDialogStub() {
        const std::string path = folder.file("zenity");
        std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << folder.file("args") << "'\n"
                            << "[ -s '" << folder.file("answer") << "' ] && cat '" << folder.file("answer")
                            << "' && echo\nexit 0\n";
        ::chmod(path.c_str(), 0755);
        return path;
    }
};

}  // namespace menutest
