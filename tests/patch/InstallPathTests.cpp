// The installation folder from the settings files in the system and user folders, the
// documents-folder fallback, and the default patch a new instance loads from there.
#include <gtest/gtest.h>

#include "PatchTestSupport.h"
#include "patch/InstallPath.h"
#include "platform/XdgFolders.h"

namespace {

using namespace patchtest;

class InstallPathTest : public ::testing::Test {
protected:
    TempFolder folder;

    std::string dir(const std::string& name) const { return folder.file(name); }

    void writeSettings(const std::string& configFolder, const std::string& text) const {
        writeFileText(configFolder + "/Orlenwick/Velmora/Settings.conf", text);
    }

    XdgFolders folders(const std::string& configDirs) const {
        return xdgFoldersFrom(dir("home").c_str(), dir("user").c_str(), configDirs.c_str(), nullptr);
    }
};

TEST_F(InstallPathTest, SystemFoldersComeFirstInTheirOrder) {
    writeSettings(dir("sys2"), "InstallPath=/from/second/system/\n");
    writeSettings(dir("user"), "InstallPath=/from/user/\n");
    // The first folder has no settings file: the second one decides, before the user's.
    EXPECT_EQ(findInstallPath(folders(dir("sys1") + ":" + dir("sys2"))), "/from/second/system/");
    writeSettings(dir("sys1"), "# Velmora\n[Settings]\nInstallPath=/from/first/system/\r\n");
    EXPECT_EQ(findInstallPath(folders(dir("sys1") + ":" + dir("sys2"))), "/from/first/system/");
    // A system file without the key does not count as read.
    writeSettings(dir("sys1"), "Other=1\n");
    writeSettings(dir("sys2"), "");
    EXPECT_EQ(findInstallPath(folders(dir("sys1") + ":" + dir("sys2"))), "/from/user/");
}

TEST_F(InstallPathTest, ValueRules) {
    // A missing separator is appended.
    writeSettings(dir("user"), "InstallPath=/opt/velmora/patches\n");
    EXPECT_EQ(findInstallPath(folders(dir("sys"))), "/opt/velmora/patches/");

    // 127 characters and the terminating zero fill the 128-byte buffer; one more does not fit
    // and the value counts as not found.
    const std::string fits = "/" + std::string(125, 'a') + "/";
    ASSERT_EQ(fits.size(), 127u);
    writeSettings(dir("user"), "InstallPath=" + fits + "\n");
    EXPECT_EQ(findInstallPath(folders(dir("sys"))), fits);
    writeSettings(dir("sys"), "InstallPath=/" + std::string(126, 'b') + "/\n");
    EXPECT_EQ(findInstallPath(folders(dir("sys"))), fits);

    // An empty system value counts as read: the user's file is not consulted and the
    // documents folder is used.
    writeSettings(dir("sys"), "InstallPath=\n");
    EXPECT_EQ(findInstallPath(folders(dir("sys"))), dir("home") + "/Documents/Orlenwick/Velmora/");
}

TEST_F(InstallPathTest, DocumentsFolderFallback) {
    const std::string home = dir("home");
    const std::string user = dir("user");
    // Without user-dirs.dirs and variable: ~/Documents.
    EXPECT_EQ(findInstallPath(xdgFoldersFrom(home.c_str(), user.c_str(), "", nullptr)),
              home + "/Documents/Orlenwick/Velmora/");
    // The variable, when no user-dirs.dirs says otherwise.
    EXPECT_EQ(findInstallPath(xdgFoldersFrom(home.c_str(), user.c_str(), "", "/var/docs/")),
              "/var/docs/Orlenwick/Velmora/");
    // user-dirs.dirs decides, with $HOME expanded and escapes undone; the last line wins.
    writeFileText(user + "/user-dirs.dirs",
                  "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"/first\"\n"
                  "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n");
    EXPECT_EQ(findInstallPath(xdgFoldersFrom(home.c_str(), user.c_str(), "", "/var/docs")),
              home + "/My \"Docs\"/Orlenwick/Velmora/");
    // A relative value is not part of the format and is ignored.
    writeFileText(user + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"Docs\"\n");
    EXPECT_EQ(findInstallPath(xdgFoldersFrom(home.c_str(), user.c_str(), "", nullptr)),
              home + "/Documents/Orlenwick/Velmora/");
}

TEST_F(InstallPathTest, BaseFolderDefaults) {
    const XdgFolders defaults = xdgFoldersFrom("/home/u", nullptr, nullptr, nullptr);
    EXPECT_EQ(defaults.configDirs, std::vector<std::string>{"/etc/xdg"});
    EXPECT_EQ(defaults.configHome, "/home/u/.config");
    const XdgFolders relative = xdgFoldersFrom("/home/u/", "cfg", "rel:/abs/:", nullptr);
    EXPECT_EQ(relative.configDirs, std::vector<std::string>{"/abs"});
    EXPECT_EQ(relative.configHome, "/home/u/.config");
}

// What a host reads from a fresh instance once the patch folder holds the default patch.
TEST_F(InstallPathTest, NewInstanceLoadsTheDefaultPatchFromTheInstallFolder) {
    IsolatedFolders isolated(folder.path());
    const std::string patches = dir("share/velmora/patches");
    writeSettings(dir("config-dirs"), "InstallPath=" + patches + "\n");
    writeFileText(patches + "/BellChime1.repatch",
                  patchFileWith({{"vcffreq", "90"}, {"chordcount", "12"}, {"chordnote1", "635"}}));

    auto plugin = makePlugin();
    EXPECT_EQ(plugin->getParameter(param::vcffreq), 90.0f / 127.0f);
    EXPECT_EQ(plugin->getParameter(param::volume), 100.0f / 127.0f);  // a default, not in the file
    EXPECT_EQ(std::string(plugin->currentInstallPath()), patches + "/");
    EXPECT_EQ(std::string(plugin->currentPatchDir()), patches);
    EXPECT_STREQ(plugin->currentPatchName(), "BellChime1.repatch");
    EXPECT_EQ(plugin->synthEngine().currentChordMemory().count, 2);
    EXPECT_EQ(plugin->synthEngine().currentChordMemory().notes[1], 5);
    EXPECT_EQ(plugin->paramsReloaded.load(), 0);
}

TEST_F(InstallPathTest, NewInstanceWithoutTheDefaultPatchKeepsTheDefaults) {
    IsolatedFolders isolated(folder.path());
    auto plugin = makePlugin();
    const std::string expectedFolder = dir("home") + "/Documents/Orlenwick/Velmora/";
    EXPECT_EQ(std::string(plugin->currentInstallPath()), expectedFolder);
    EXPECT_EQ(std::string(plugin->currentPatchDir()), expectedFolder);
    EXPECT_STREQ(plugin->currentPatchName(), "BellChime1.repatch");
    EXPECT_EQ(plugin->getParameter(param::volume), 100.0f / 127.0f);
    EXPECT_EQ(plugin->getParameter(param::vcffreq), 1.0f);
}

}  // namespace
