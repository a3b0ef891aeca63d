/*
 * Exercises the option menu's commands on a real patch folder: listing and loading patch files,
 * stepping through them with the rocker, saving through the stub dialog, and the messages the
 * status display shows and holds for a count of passes. PatchFolderTest fills the folder with
 * three patches and a text file, loads the first and rebuilds the menu, so the patch entries start
 * at menuIndexFirstPatch. They follow the folder's own order, which the tests read back instead of
 * assuming a sorted one. Dialog answers are written into a file that the stub program prints.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "MenuTestFixture.h"
#include "params/ParamIndex.h"

namespace {

using menutest::MenuTest;

// Three patches, one with its extension in capitals, and a text file.
class PatchFolderTest : public MenuTest {
protected:
    void SetUp() override {
        // The capital extension of "Beta.REPATCH" must still be listed.
        for (const char* name : {"Alpha.repatch", "Beta.REPATCH", "Gamma.repatch"}) savePatchAs(name);
        std::ofstream(patchDir + "/readme.txt") << "not a patch";
        // A patch from the list is current before the menu is built, so the rocker has a position
        // to step from.
        loadPatch("Alpha.repatch");
        commands.rebuildMenu();
        // The directory order is not fixed, so the tests index this recorded order rather than the
        // names as written.
        for (const PatchFileEntry& entry : commands.patchList().entries()) order.push_back(entry.name);
    }
    void loadPatch(const std::string& name) { ASSERT_TRUE(plugin->LoadPatch((patchDir + "/" + name).c_str())); }

    std::vector<std::string> order;  // the folder's own order
};

TEST_F(PatchFolderTest, MenuListsThePatchFilesAndEachEntryLoadsItsFileOrShowsTheError) {
    std::vector<std::string> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"Alpha.repatch", "Beta.REPATCH", "Gamma.repatch"}));
    // Exactly three patch entries follow menuIndexFirstPatch, so readme.txt is left out.
    ASSERT_EQ(menu.getNbEntries(), commands.menuIndexFirstPatch + 3);
    EXPECT_EQ(title(commands.menuIndexInitPatch), "Initialize Patch");
    const int32_t last = commands.menuIndexFirstPatch + 2;
    EXPECT_EQ(title(last), order[2]);
    commands.executeCommand(last);
    EXPECT_EQ(plugin->currentPatchName(), order[2]);
    // A successful load asks the surface for a redraw kRedrawDelayPasses passes later.
    EXPECT_EQ(surface.redrawDelay, OptionMenuCommands::kRedrawDelayPasses);

    // The entry still exists in the menu, so choosing it tries the missing file and reports the
    // error.
    std::filesystem::remove(patchDir + "/" + order[1]);  // gone since the menu was built
    commands.executeCommand(last - 1);
    EXPECT_EQ(shown(), "Error loading patch!");
    // The error holds for kErrorHoldPasses passes and the display returns to normal on the last of
    // them.
    passes(OptionMenuCommands::kErrorHoldPasses - 1);
    EXPECT_EQ(status.statusMode, kStatusHold);
    passes(1);
    EXPECT_EQ(status.statusMode, kStatusNormal);
}

TEST_F(PatchFolderTest, RockerWrapsAtBothEndsAndIgnoresPatchesOutsideTheList) {
    // From the last entry, +1 wraps to the first and -1 wraps back to the last.
    loadPatch(order[2]);
    commands.stepPatchList(+1);
    EXPECT_EQ(plugin->currentPatchName(), order[0]);
    commands.stepPatchList(-1);
    EXPECT_EQ(plugin->currentPatchName(), order[2]);
    plugin->setParameter(param::lforate, 0.0f);
    commands.stepPatchList(0);  // leaving the rocker must not reload and lose the edit
    EXPECT_EQ(plugin->getParameter(param::lforate), 0.0f);

    // The initialized patch is not a file in the list, so the step leaves it and its name in
    // place.
    commands.executeCommand(commands.menuIndexInitPatch);
    commands.stepPatchList(+1);
    EXPECT_STREQ(plugin->currentPatchName(), "Init Patch.repatch");
}

TEST_F(MenuTest, OneFileListReloadsTheSameFileBothWays) {
    plugin->LoadPatch(savePatchAs("Only.repatch").c_str());
    commands.rebuildMenu();
    // With a single file, each direction wraps onto that same file, so reloading it undoes the
    // vcffreq edit.
    for (int step : {+1, -1}) {
        plugin->setParameter(param::vcffreq, 0.0f);
        commands.stepPatchList(step);
        EXPECT_NE(plugin->getParameter(param::vcffreq), 0.0f);
    }
}

TEST_F(MenuTest, SaveThroughTheDialogWritesTheFileWithItsExtensionAndListsIt) {
    commands.rebuildMenu();
    plugin->setParameter(param::vcffreq, 1.0f);  // not the default, and exact in panel units
    // The answer has no extension, and the save adds ".repatch".
    dialogAnswers(patchDir + "/Saved");
    commands.executeCommand(OptionMenuCommands::kSavePatch);
    EXPECT_EQ(title(commands.menuIndexFirstPatch), "Saved.repatch");
    // A fresh plug-in reading the file back proves the value reached the disk.
    auto reread = patchtest::makePlugin();
    ASSERT_TRUE(reread->LoadPatch((patchDir + "/Saved.repatch").c_str()));
    EXPECT_EQ(reread->getParameter(param::vcffreq), plugin->getParameter(param::vcffreq));
}

// Root writes anywhere, so the save runs in a child process as an unprivileged user.
TEST_F(MenuTest, SaveIntoAFolderThatCannotBeWrittenShowsTheErrorAndKeepsTheOldFile) {
    // The time and size let the test show afterwards that the failed save did not touch the file.
    const std::string old = savePatchAs("Kept.repatch");
    const auto oldTime = std::filesystem::last_write_time(old);
    const auto oldSize = std::filesystem::file_size(old);
    ::chmod(patchDir.c_str(), 0555);
    dialogAnswers(old);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // When running as root, the child switches to id 65534 first and exits with 2 if it
        // cannot. Its exit status carries the result, because expectations inside the child would
        // not reach the parent's test.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        commands.executeCommand(OptionMenuCommands::kSavePatch);
        ::_exit(shown() == "Error saving patch!" && status.statusMode == kStatusHold ? 0 : 1);
    }
    int childStatus = -1;
    ASSERT_EQ(::waitpid(child, &childStatus, 0), child);
    ::chmod(patchDir.c_str(), 0755);
    EXPECT_TRUE(WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0) << childStatus;
    EXPECT_EQ(std::filesystem::last_write_time(old), oldTime);
    EXPECT_EQ(std::filesystem::file_size(old), oldSize);
}

TEST_F(MenuTest, CancelledDialogChangesNothingAndAMissingProgramSaysSo) {
    const std::string name = plugin->currentPatchName();
    // No answer file exists, so the stub prints nothing and the command treats it as a cancel.
    commands.executeCommand(OptionMenuCommands::kLoadPatch);  // the stub prints nothing
    EXPECT_EQ(plugin->currentPatchName(), name);
    EXPECT_EQ(shown(), "");
    // An empty program path stands for a machine without a dialog program.
    OptionMenuCommands withoutDialog{menuPlugin, status, surface, FileDialog({"", ""})};
    withoutDialog.executeCommand(OptionMenuCommands::kLoadPatch);
    EXPECT_EQ(shown(), kNoFileDialogText);
}

TEST_F(MenuTest, FailedSysexImportBlinksItsMessageAndKeepsTheLastFolder) {
    // A two-character file is too short to import.
    std::ofstream(folder.file("short.syx")) << "F0";
    dialogAnswers(folder.file("short.syx"));
    commands.executeCommand(OptionMenuCommands::kImportSysex);
    EXPECT_STREQ(commands.lastSysexPath, "");
    for (int32_t left = OptionMenuCommands::kSysexErrorPasses; left > 0; --left) {
        passes(1);
        // The message blinks on a cycle of 8 passes: it shows when left % 8 is 3 or more, so with
        // left = 11 (11 % 8 = 3) it shows and with left = 8 (8 % 8 = 0) it is blank. It is visible
        // five passes out of each eight.
        EXPECT_EQ(shown(), left % 8 >= 3 ? "Not an Alpha Juno Sysex file" : "") << left;
    }
    EXPECT_EQ(status.statusMode, kStatusNormal);
}

}  // namespace
