// The option menu's commands and the status display around a real plug-in object, with the
// toolkit's label and menu views but no window, a patch folder of their own and a stub dialog
// program that prints whatever the test wrote into "answer".
#pragma once

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "PatchTestSupport.h"
#include "editor/MenuCommandSurface.h"
#include "editor/OptionMenuCommands.h"
#include "editor/StatusDisplay.h"
#include "editor/VelmMenuPlugin.h"
#include "support/PluginHarness.h"
#include "ui/COptionMenu.h"
#include "ui/CTextLabel.h"

namespace menutest {

// Stands in for the editor window: a status pass is the display's step plus the menu titles.
struct RecordingSurface final : MenuCommandSurface {
    StatusDisplay* status = nullptr;
    OptionMenuCommands* commands = nullptr;
    int redrawDelay = 0;
    void updateStatus() override {
        status->updateStatus();
        commands->rewriteMenuTitles();
    }
    void markFrameDirty() override {}
    void redrawAfterPasses(int32_t passes) override { redrawDelay = passes; }
    void serviceWhileModal() override {}
};

class MenuTest : public ::testing::Test {
protected:
    MenuTest() {
        ::chmod(folder.path().c_str(), 0755);  // a test may run its commands as another user
        std::filesystem::create_directory(patchDir);
        std::ofstream(dialog) << "#!/bin/sh\n[ -s '" << folder.file("answer") << "' ] && cat '" << folder.file("answer")
                              << "' && echo\nexit 0\n";
        ::chmod(dialog.c_str(), 0755);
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

    std::string savePatchAs(const std::string& name) {
        const std::string path = patchDir + "/" + name;
        EXPECT_TRUE(plugin->SavePatch(path.c_str()));
        return path;
    }
    void dialogAnswers(const std::string& path) { std::ofstream(folder.file("answer")) << path; }
    void passes(int count) {
        for (int i = 0; i < count; ++i) surface.updateStatus();
    }
    std::string shown() const { return displayText.getText(); }
    std::string title(int32_t index) const { return menu.getEntry(index)->getTitle(); }

    patchtest::TempFolder folder;
    std::string patchDir = folder.file("patches");
    std::string dialog = folder.file("zenity");
    testing_support::PluginHarness host;
    VelmVST2* plugin = &*host;
    VelmMenuPlugin menuPlugin{*plugin};
    StatusDisplay status{menuPlugin};
    RecordingSurface surface;
    OptionMenuCommands commands{menuPlugin, status, surface, FileDialog({dialog, ""})};
    CTextLabel& displayText = *new CTextLabel(CRect(314, 16, 514, 40));
    CTextLabel& displayHighlight = *new CTextLabel(CRect(315, 17, 515, 41));
    COptionMenu& menu = *new COptionMenu(CRect(302, 42, 302, 42), nullptr, 12347);
};

}  // namespace menutest
