// The install step end to end: the per-user install script and the CMake install rules put
// the module, the factory patches and the settings file in place, and a new instance then
// starts with "BellChime1.repatch".
#include <gtest/gtest.h>

#include <cstdlib>

#include "PatchTestSupport.h"
#include "patch/PatchReader.h"

namespace {

using namespace patchtest;

// Returns the raw `std::system` status. On POSIX this is zero only when the shell exits normally
// with status 0, which is what callers compare against.
int run(const std::string& command) {
    return std::system(command.c_str());
}

// Runs a shell command; its standard output and error.
std::string output(const std::string& command) {
    std::string text;
    // Appending " 2>&1" merges standard error into the pipe, so messages from either stream reach
    // the text. If `popen` fails, the result is empty.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    char buffer[512];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    if (pipe != nullptr) pclose(pipe);
    return text;
}

// Single quotes make the shell take a path with spaces as one word.
std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// The values BellChime1.repatch gives, read straight from the source tree.
PatchValues bellChimeValues(VelmVST2& fresh) {
    // Starts from the instance's current values, so any parameter the file leaves out keeps them,
    // and then the file overlays its own.
    PatchValues values{};
    for (int32_t i = 0; i < param::kNumParams; ++i) values[static_cast<size_t>(i)] = fresh.getParameter(i);
    EXPECT_EQ(loadPatchFile((sourceDir() / "patches/BellChime1.repatch").c_str(), values), PatchFileLoad::loaded);
    return values;
}

void expectBellChime(VelmVST2& plugin, const std::string& patchFolder) {
    EXPECT_STREQ(plugin.currentPatchName(), "BellChime1.repatch");
    EXPECT_EQ(std::string(plugin.currentPatchDir()), patchFolder);
    // The install path carries a trailing separator; the patch folder checked just above does not.
    EXPECT_EQ(std::string(plugin.currentInstallPath()), patchFolder + "/");
    auto reference = makePlugin();  // no settings: the built-in defaults
    // Resets the reference instance so both the expected values and the "differs from defaults"
    // count start from the built-in patch.
    reference->InitPatch();
    const PatchValues expected = bellChimeValues(*reference);
    int differingFromDefaults = 0;
    for (int32_t i = 0; i < param::kNumParams; ++i) {
        if (i >= param::chordcount && i <= param::chordnote0 + 5) continue;  // plain chord numbers
        EXPECT_EQ(plugin.getParameter(i), expected[static_cast<size_t>(i)]) << "slot " << i;
        if (plugin.getParameter(i) != reference->getParameter(i)) ++differingFromDefaults;
    }
    // More than five differing slots show that the instance really loaded the bell, rather than
    // matching the file only where it agrees with the defaults.
    EXPECT_GT(differingFromDefaults, 5) << "the host would read the defaults, not the bell";
}

class InstalledLayout : public ::testing::Test {
protected:
    TempFolder folder;
    IsolatedFolders isolated{folder.path()};
};

TEST_F(InstalledLayout, UserInstallGivesNewInstancesTheBellChime) {
    const std::string home = folder.file("home");
    // HOME points into the temporary folder and the other XDG variables are emptied or redirected,
    // so the script writes only under the temporary home. The paths checked below rely on this.
    const std::string command = "HOME=" + quoted(home) + " XDG_CONFIG_HOME= XDG_DATA_HOME= XDG_CONFIG_DIRS=" +
                                quoted(folder.file("config-dirs")) + " sh " +
                                quoted((sourceDir() / "scripts/install-plugin").string()) + " --user --build-dir " +
                                quoted(VELMORA_BUILD_DIR) + " > /dev/null";
    ASSERT_EQ(run(command), 0);
    EXPECT_TRUE(std::filesystem::exists(home + "/.vst/Velmora.so"));

    // The instance reads the user's settings file written by the script.
    ScopedEnvironment configHome("XDG_CONFIG_HOME", home + "/.config");
    auto plugin = makePlugin();
    expectBellChime(*plugin, home + "/.local/share/velmora/patches");
}

// The installed render tool plays the installed module with the installed default patch; an
// uninstall takes all of it away but the user's own patches.
TEST_F(InstalledLayout, UserInstallBringsTheToolsAndUninstallRemovesWhatItPut) {
    const std::string home = folder.file("home");
    const std::string environment = "HOME=" + quoted(home) + " XDG_CONFIG_HOME= XDG_DATA_HOME= XDG_CONFIG_DIRS=" +
                                    quoted(folder.file("config-dirs")) + " ";
    const std::string script = "sh " + quoted((sourceDir() / "scripts/install-plugin").string());
    const std::string installed = output(environment + script + " --user --build-dir " + quoted(VELMORA_BUILD_DIR));
    // The script's output is checked for the note that Ardour 7 does not search the user VST
    // folder by default.
    EXPECT_NE(installed.find("Ardour 7 does not look in " + home + "/.vst by default"), std::string::npos) << installed;
    const std::string patches = home + "/.local/share/velmora/patches";
    for (const char* file : {"/.local/bin/velmora-render", "/.local/bin/velmora-patch",
                             "/.local/share/man/man1/velmora-render.1", "/.local/share/man/man1/velmora-patch.1"})
        EXPECT_TRUE(std::filesystem::exists(home + file)) << file;

    const std::string rendered = output(environment + quoted(home + "/.local/bin/velmora-render") +
                                        " --notes 60:100:0:0.1 -o " + quoted(folder.file("note.wav")));
    EXPECT_NE(rendered.find("patch: BellChime1.repatch (from " + patches + ")"), std::string::npos) << rendered;
    EXPECT_NE(rendered.find("through Velmora (" + home + "/.vst/Velmora.so)"), std::string::npos) << rendered;

    // A patch of the user's own, added before uninstalling, so the test can show the uninstall
    // leaves it in place.
    writeFileText(patches + "/Mine.repatch", patchFileWith({{"vcffreq", "70"}}));
    ASSERT_EQ(run(environment + script + " --user --uninstall > /dev/null"), 0);
    for (const char* file : {"/.vst/Velmora.so", "/.local/bin/velmora-render", "/.local/share/man/man1/velmora-patch.1",
                             "/.local/share/velmora/patches/BellChime1.repatch", "/.config/Orlenwick/Velmora/Settings.conf"})
        EXPECT_FALSE(std::filesystem::exists(home + file)) << file;
    EXPECT_TRUE(std::filesystem::exists(patches + "/Mine.repatch"));

    const std::string help = output(script + " --help");
    EXPECT_NE(help.find("Usage: scripts/install-plugin --user"), std::string::npos) << help;
    EXPECT_EQ(help.find("set -eu"), std::string::npos);
    // --help must also exit with status 0, not only print the usage text.
    EXPECT_EQ(run(script + " --help > /dev/null"), 0);
}

TEST_F(InstalledLayout, SystemInstallRulesWriteTheSettingsForThePrefix) {
    const std::string stage = folder.file("stage");
    const std::string prefix = folder.file("prefix");
    // DESTDIR stages the install under `stage`. Because `prefix` is absolute, its files land at
    // `stage` followed by `prefix`.
    ASSERT_EQ(run("DESTDIR=" + quoted(stage) + " cmake --install " + quoted(VELMORA_BUILD_DIR) + " --prefix " +
                  quoted(prefix) + " > /dev/null"),
              0);
    const std::string staged = stage + prefix;
    EXPECT_TRUE(std::filesystem::exists(staged + "/lib/vst/Velmora.so"));
    EXPECT_TRUE(std::filesystem::exists(staged + "/share/velmora/patches/BellChime1.repatch"));
    EXPECT_TRUE(std::filesystem::exists(staged + "/bin/velmora-render"));
    EXPECT_TRUE(std::filesystem::exists(staged + "/share/man/man1/velmora-render.1"));
    // The settings file lands under the staging root's etc/xdg, not under the prefix. It names the
    // prefix's patch folder with a trailing separator.
    EXPECT_EQ(readFileText(stage + "/etc/xdg/Orlenwick/Velmora/Settings.conf"),
              "# Where Velmora finds its patches and its default patch.\nInstallPath=" + prefix +
                  "/share/velmora/patches/\n");

    // Moved to where the prefix says, the layout serves a new instance.
    std::filesystem::create_directories(std::filesystem::path(prefix).parent_path());
    // Moving the staged tree to the real prefix makes the path written in the settings file exist.
    std::filesystem::rename(staged, prefix);
    // Points the instance at the staged etc/xdg, so it reads the settings file the install rules
    // wrote.
    ScopedEnvironment configDirs("XDG_CONFIG_DIRS", stage + "/etc/xdg");
    auto plugin = makePlugin();
    expectBellChime(*plugin, prefix + "/share/velmora/patches");
}

}  // namespace
