// velmora-patch as a user runs it: a dump converted to a patch file holds what the plug-in's
// own import gives, starting from the defaults, and "show" prints it by name and text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "PatchTestSupport.h"

namespace {

using namespace patchtest;

std::string runTool(const std::string& arguments, int& status) {
    const std::string command = std::string(VELMORA_BUILD_DIR) + "/bin/velmora-patch " + arguments + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[512];
    while (pipe != nullptr && std::fgets(buffer, sizeof(buffer), pipe) != nullptr) output += buffer;
    status = pipe != nullptr ? pclose(pipe) : -1;
    return output;
}

class PatchTool : public ::testing::Test {
protected:
    TempFolder folder;
    IsolatedFolders isolated{folder.path()};
};

TEST_F(PatchTool, ConvertsADumpFolderAndShowsTheResult) {
    const std::string dumps = folder.file("dumps");
    std::filesystem::create_directories(dumps);
    const auto corpus = sourceDir() / "fuzz/corpus/import_sysex";
    std::filesystem::copy_file(corpus / "brass1.syx", dumps + "/Brass.syx");
    std::filesystem::copy_file(corpus / "wrong-code.syx", dumps + "/Wrong.SYX");
    // An installed default patch must not leak into converted files.
    writeFileText(folder.file("home/Documents/Orlenwick/Velmora/BellChime1.repatch"),
                  patchFileWith({{"portatime", "99"}, {"retrigdco", "1"}}));

    int status = 0;
    const std::string converted = runTool("convert '" + dumps + "'", status);
    EXPECT_NE(status, 0) << "one dump was refused";
    EXPECT_NE(converted.find("Brass.repatch (tone \"Brass 1   \")"), std::string::npos) << converted;
    EXPECT_NE(converted.find("Not an Alpha Juno Sysex Patch"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dumps + "/Wrong.repatch"));

    // The file holds the import applied to the defaults.
    auto expected = makePlugin();
    expected->InitPatch();
    const std::vector<uint8_t> dump = bytesOf(readFileText((corpus / "brass1.syx").string()));
    ASSERT_TRUE(expected->importSysexBytes(dump));
    auto loaded = makePlugin();
    ASSERT_TRUE(loaded->LoadPatch((dumps + "/Brass.repatch").c_str()));
    for (int32_t i = 0; i < param::chordcount; ++i) {
        EXPECT_EQ(loaded->getParameter(i), expected->getParameter(i)) << "slot " << i;
    }
    EXPECT_EQ(loaded->getParameter(param::retrigdco), 0.0f);

    // A second run keeps the existing file.
    runTool("convert '" + dumps + "/Brass.syx'", status);
    EXPECT_NE(status, 0);

    const std::string shown = runTool("show '" + dumps + "/Brass.repatch'", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(shown.find("dcopulse           DCO Pulse           3(PWM)"), std::string::npos) << shown;
    EXPECT_NE(shown.find("mastervolume       Master Volume       100"), std::string::npos);
    EXPECT_NE(shown.find("chordcount         Chord Count         3"), std::string::npos);
}

}  // namespace
