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
    EXPECT_NE(converted.find("Wrong.SYX: starts F0 41 36, not F0 41 35"), std::string::npos) << converted;
    EXPECT_NE(converted.find("1 patch file written, 1 failed, 0 kept"), std::string::npos) << converted;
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
    EXPECT_NE(shown.find("dcopulse             6  DCO Pulse           3(PWM)"), std::string::npos) << shown;
    EXPECT_NE(shown.find("mastervolume        43  Master Volume       100"), std::string::npos);
    EXPECT_NE(shown.find("chordcount          48  Chord Count         3"), std::string::npos);
}

// Several dumps in one file each become a numbered patch; a message that is no tone dump is
// reported with the file and its place, and the run fails.
TEST_F(PatchTool, ConvertsEveryDumpOfAFileThatHoldsSeveral) {
    const auto corpus = sourceDir() / "fuzz/corpus/import_sysex";
    const std::string brass = readFileText((corpus / "brass1.syx").string());
    const std::string multi = folder.file("bank.syx");
    writeFileText(multi, brass + readFileText((corpus / "wrong-code.syx").string()) + brass);
    int status = 0;
    const std::string out = runTool("convert '" + multi + "'", status);
    EXPECT_NE(status, 0);
    EXPECT_TRUE(std::filesystem::exists(folder.file("bank-1.repatch")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("bank-2.repatch")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("bank-3.repatch")));
    EXPECT_NE(out.find("bank.syx: message 2 starts F0 41 36"), std::string::npos) << out;
    EXPECT_NE(out.find("2 patch files written, 1 failed"), std::string::npos) << out;
}

TEST_F(PatchTool, ShowTellsMissingMalformedAndOddFilesApart) {
    writeFileText(folder.file("garbage.repatch"), "not a patch\n");
    // A misspelt key and a value past its range; the rest of the file is cut off.
    writeFileText(folder.file("odd.repatch"), patchFileWith({{"vcfreq", "70"}, {"dcorange", "9"}}));
    int status = 0;
    EXPECT_NE(runTool("show '" + folder.file("none.repatch") + "'", status).find("none.repatch: no such file"),
              std::string::npos);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(runTool("show '" + folder.file("garbage.repatch") + "'", status).find("not a Velmora patch file"),
              std::string::npos);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string odd = runTool("show '" + folder.file("odd.repatch") + "'", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(odd.find("unknown key \"vcfreq\" is ignored"), std::string::npos) << odd;
    EXPECT_NE(odd.find("dcorange: 9 is outside 0..3"), std::string::npos) << odd;
    EXPECT_NE(odd.find("at their defaults: lforate, lfodelay, dcolfo"), std::string::npos) << odd;

    const std::string help = runTool("--help", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(help.find("Usage: velmora-patch show"), std::string::npos);
    EXPECT_NE(runTool("--version", status).find("velmora-patch "), std::string::npos);
    EXPECT_EQ(status, 0);
}

}  // namespace
