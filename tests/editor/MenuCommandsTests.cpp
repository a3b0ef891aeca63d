#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "MenuTestFixture.h"
#include "params/ParamIndex.h"
#include "params/ParamTable.h"

namespace {

using menutest::MenuTest;

std::vector<std::string> listedNames(const PatchFileList& list) {
    std::vector<std::string> names;
    for (const PatchFileEntry& entry : list.entries()) names.push_back(entry.name);
    return names;
}

class PatchFolderTest : public MenuTest {
protected:
    // Three patches of distinct LFO rates, one with its extension in capitals, and a text file.
    void SetUp() override {
        for (const auto& [name, rate] : {std::pair{"Alpha.repatch", 0.1f}, {"Beta.REPATCH", 0.5f}, {"Gamma.repatch", 0.9f}}) {
            plugin->setParameter(param::lforate, rate);
            savePatchAs(name);
        }
        std::ofstream(patchDir + "/readme.txt") << "not a patch";
        ASSERT_TRUE(plugin->LoadPatch((patchDir + "/Alpha.repatch").c_str()));
        commands.rebuildMenu();
        order = listedNames(commands.patchList());
    }
    void loadListed(size_t position) { ASSERT_TRUE(plugin->LoadPatch((patchDir + "/" + order.at(position)).c_str())); }

    std::vector<std::string> order;  // the folder's own order
};

TEST_F(PatchFolderTest, MenuListsEveryPatchFileAfterTheFixedEntriesAndEachEntryLoadsItsFile) {
    std::vector<std::string> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"Alpha.repatch", "Beta.REPATCH", "Gamma.repatch"}));
    ASSERT_EQ(menu.getNbEntries(), commands.menuIndexFirstPatch + 3);
    for (size_t i = 0; i < order.size(); ++i) {
        const int32_t index = commands.menuIndexFirstPatch + static_cast<int32_t>(i);
        EXPECT_EQ(menu.getEntry(index)->getTitle(), order[i]);
        status.statusMode = kStatusHold;
        commands.executeCommand(index);
        EXPECT_STREQ(plugin->currentPatchName(), order[i].c_str());
        EXPECT_EQ(status.statusMode, kStatusNormal);
        EXPECT_EQ(surface.redrawDelay, OptionMenuCommands::kRedrawDelayPasses);
    }
    // A listed file deleted since the rebuild is an error held in the display.
    std::filesystem::remove(patchDir + "/" + order[1]);
    commands.executeCommand(commands.menuIndexFirstPatch + 1);
    EXPECT_EQ(shown(), "Error loading patch!");
    EXPECT_EQ(status.statusMode, kStatusHold);
}

TEST_F(PatchFolderTest, RockerStepsThroughTheListAndWrapsAtBothEnds) {
    loadListed(2);
    commands.stepPatchList(+1);
    EXPECT_EQ(plugin->currentPatchName(), order[0]);
    commands.stepPatchList(-1);
    EXPECT_EQ(plugin->currentPatchName(), order[2]);
    commands.stepPatchList(-1);
    EXPECT_EQ(plugin->currentPatchName(), order[1]);
    // The step loads the file's values, not only its name.
    plugin->setParameter(param::lforate, 0.0f);
    commands.stepPatchList(+1);
    commands.stepPatchList(-1);
    EXPECT_NE(plugin->getParameter(param::lforate), 0.0f);
    // Leaving the rocker (a step of 0) does not reload and so keeps the edit.
    plugin->setParameter(param::lforate, 0.0f);
    commands.stepPatchList(0);
    EXPECT_EQ(plugin->getParameter(param::lforate), 0.0f);
}

TEST_F(PatchFolderTest, RockerDoesNothingWhenTheCurrentPatchIsNotListed) {
    commands.executeCommand(commands.menuIndexInitPatch);
    EXPECT_STREQ(plugin->currentPatchName(), "Init Patch.repatch");
    EXPECT_EQ(listedNames(commands.patchList()), order);  // initialising does not rescan
    commands.stepPatchList(+1);
    commands.stepPatchList(-1);
    EXPECT_STREQ(plugin->currentPatchName(), "Init Patch.repatch");
}

TEST_F(MenuTest, OneFileListReloadsTheSameFileBothWays) {
    const std::string only = savePatchAs("Only.repatch");
    ASSERT_TRUE(plugin->LoadPatch(only.c_str()));
    commands.rebuildMenu();
    for (int step : {+1, -1}) {
        plugin->setParameter(param::vcffreq, 0.0f);
        commands.stepPatchList(step);
        EXPECT_STREQ(plugin->currentPatchName(), "Only.repatch");
        EXPECT_NE(plugin->getParameter(param::vcffreq), 0.0f);
    }
}

TEST_F(MenuTest, InitializePatchSetsEveryDefaultAndSwitchEntriesToggleTheirParameter) {
    for (int32_t i = 0; i < param::kNumParams; ++i) plugin->setParameter(i, 0.37f);
    commands.rebuildMenu();
    commands.executeCommand(commands.menuIndexInitPatch);
    auto fresh = patchtest::makePlugin();
    fresh->InitPatch();
    for (const ParamInfo& row : ParamTable) EXPECT_EQ(plugin->getParameter(row.index), fresh->getParameter(row.index)) << row.key;
    status.statusMode = kStatusNormal;
    passes(1);
    EXPECT_EQ(shown(), "Init Patch");

    const float before = plugin->getParameter(param::retrigdco);
    commands.executeCommand(commands.menuIndexRetrigDco);
    EXPECT_NE(plugin->getParameter(param::retrigdco) > 0.0f, before > 0.0f);
    EXPECT_EQ(menu.getEntry(commands.menuIndexRetrigDco)->getTitle(),
              before > 0.0f ? "Retrigger DCO: Off" : "Retrigger DCO: On");
    commands.executeCommand(commands.menuIndexShowName);
    passes(1);
    EXPECT_EQ(menu.getEntry(commands.menuIndexShowName)->getTitle(), "Show patch name: Off");
}

TEST_F(MenuTest, SaveThroughTheDialogWritesEveryValueAndListsTheNewFile) {
    for (const ParamInfo& row : ParamTable) plugin->setParameter(row.index, toNormalised(row, (row.minValue + row.maxValue) / 2));
    commands.rebuildMenu();
    dialogAnswers(patchDir + "/Saved");  // no extension typed
    commands.executeCommand(OptionMenuCommands::kSavePatch);

    EXPECT_EQ(menu.getEntry(commands.menuIndexFirstPatch)->getTitle(), "Saved.repatch");
    auto reread = patchtest::makePlugin();
    ASSERT_TRUE(reread->LoadPatch((patchDir + "/Saved.repatch").c_str()));
    for (const ParamInfo& row : ParamTable) {
        if (row.index >= param::chordcount) continue;  // the chord slots hold the chord memory
        EXPECT_FLOAT_EQ(reread->getParameter(row.index), plugin->getParameter(row.index)) << row.key;
    }
}

TEST_F(MenuTest, DialogsThatChooseNothingChangeNothingAndAMissingProgramSaysSo) {
    const std::string name = plugin->currentPatchName();
    status.statusMode = kStatusNormal;
    dialogAnswers("");
    for (int32_t command : {OptionMenuCommands::kLoadPatch, OptionMenuCommands::kSavePatch, OptionMenuCommands::kImportSysex}) {
        commands.executeCommand(command);
    }
    EXPECT_EQ(plugin->currentPatchName(), name);
    EXPECT_EQ(status.statusMode, kStatusNormal);

    OptionMenuCommands withoutDialog{menuPlugin, status, surface, FileDialog({"", ""})};
    withoutDialog.executeCommand(OptionMenuCommands::kLoadPatch);
    EXPECT_EQ(shown(), kNoFileDialogText);
}

TEST_F(MenuTest, LoadErrorIsHeldForItsPasses) {
    dialogAnswers(folder.file("absent.repatch"));
    commands.executeCommand(OptionMenuCommands::kLoadPatch);
    EXPECT_EQ(shown(), "Error loading patch!");
    passes(OptionMenuCommands::kErrorHoldPasses - 1);
    EXPECT_EQ(shown(), "Error loading patch!");
    passes(1);
    EXPECT_EQ(status.statusMode, kStatusNormal);
}

TEST_F(MenuTest, SysexImportRemembersItsFolderOrBlinksItsError) {
    std::vector<uint8_t> dump(54, 0);
    const uint8_t header[] = {0xF0, 0x41, 0x35, 0x00, 0x23, 0x20, 0x01};
    std::copy(std::begin(header), std::end(header), dump.begin());
    dump[53] = 0xF7;
    const std::string tone = folder.file("tone.syx");
    std::ofstream(tone, std::ios::binary).write(reinterpret_cast<const char*>(dump.data()), 54);
    dialogAnswers(tone);
    commands.executeCommand(OptionMenuCommands::kImportSysex);
    EXPECT_STREQ(commands.lastSysexPath, tone.c_str());

    std::ofstream(folder.file("short.syx")) << "F0";
    dialogAnswers(folder.file("short.syx"));
    commands.executeCommand(OptionMenuCommands::kImportSysex);
    std::ifstream args(folder.file("args"));
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(args), {}).find("--filename=" + folder.path().string() + "/\n"),
              std::string::npos);
    EXPECT_STREQ(commands.lastSysexPath, tone.c_str());
    ASSERT_EQ(status.statusMode, kStatusBlinking);
    for (int32_t left = OptionMenuCommands::kSysexErrorPasses; left > 0; --left) {
        passes(1);
        EXPECT_EQ(shown(), left % 8 >= 3 ? "Not an Alpha Juno Sysex file" : "") << left;
    }
    EXPECT_EQ(status.statusMode, kStatusNormal);
}

// Root writes anywhere, so the save runs in a child process as an unprivileged user.
TEST_F(MenuTest, SaveIntoAFolderThatCannotBeWrittenShowsTheErrorAndKeepsTheOldFile) {
    const std::string old = savePatchAs("Kept.repatch");
    std::ifstream oldStream(old, std::ios::binary);
    const std::string oldBytes(std::istreambuf_iterator<char>(oldStream), {});
    ::chmod(patchDir.c_str(), 0555);
    dialogAnswers(old);
    plugin->setParameter(param::vcffreq, 0.123f);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        commands.executeCommand(OptionMenuCommands::kSavePatch);
        passes(OptionMenuCommands::kErrorHoldPasses - 1);
        ::_exit(shown() == "Error saving patch!" && status.statusMode == kStatusHold ? 0 : 1);
    }
    int childStatus = -1;
    ASSERT_EQ(::waitpid(child, &childStatus, 0), child);
    ::chmod(patchDir.c_str(), 0755);
    EXPECT_TRUE(WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0) << childStatus;
    std::ifstream newStream(old, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(newStream), {}), oldBytes);
}

}  // namespace
