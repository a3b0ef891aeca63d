// The file dialogs through stub programs: small shell scripts standing in for zenity and
// kdialog that record their arguments and print what a user's choice would print.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "PatchTestSupport.h"
#include "platform/FileDialog.h"

namespace {

using patchtest::ScopedEnvironment;
using patchtest::TempFolder;

class FileDialogTest : public ::testing::Test {
protected:
    // A stub that writes its arguments, one a line, to "args" and then runs `body`.
    std::string stub(const std::string& name, const std::string& body) {
        const std::string path = folder.file(name);
        std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << folder.file("args") << "'\n" << body << "\n";
        ::chmod(path.c_str(), 0755);
        return path;
    }
    std::string printing(const std::string& chosen) { return "printf '%s\\n' '" + chosen + "'"; }
    std::vector<std::string> recordedArguments() {
        std::ifstream in(folder.file("args"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    FileDialogRequest patchRequest(FileDialogMode mode) {
        return {mode, mode == FileDialogMode::save ? "Save Velmora Patch" : "Load Velmora Patch",
                folder.path().string(), "Bell Chime.repatch", "Velmora Patch (*.repatch)", "*.repatch", "repatch"};
    }
    FileDialogResult run(const FileDialog& dialog, const FileDialogRequest& request) {
        return dialog.show(request, [] {});
    }

    TempFolder folder;
    const std::string missing = folder.file("not-installed");
};

TEST_F(FileDialogTest, ZenityGetsEachArgumentWholeAndItsPrintedPathIsTheChoice) {
    const FileDialog dialog({stub("zenity", printing("/patches/x.repatch")), missing});
    const FileDialogResult result = run(dialog, patchRequest(FileDialogMode::save));
    EXPECT_EQ(result.outcome, FileDialogOutcome::chosen);
    EXPECT_EQ(result.path, "/patches/x.repatch");
    const std::vector<std::string> expected{"--file-selection", "--save", "--confirm-overwrite",
                                            "--title=Save Velmora Patch",
                                            "--filename=" + folder.file("Bell Chime.repatch"),
                                            "--file-filter=Velmora Patch (*.repatch) | *.repatch"};
    EXPECT_EQ(recordedArguments(), expected);
}

TEST_F(FileDialogTest, NothingPrintedOrNoProgramChoosesNothing) {
    EXPECT_EQ(run(FileDialog({stub("zenity", "exit 1"), missing}), patchRequest(FileDialogMode::open)).outcome,
              FileDialogOutcome::cancelled);
    EXPECT_EQ(run(FileDialog({stub("zenity", "echo 'no file'"), missing}), patchRequest(FileDialogMode::open)).outcome,
              FileDialogOutcome::cancelled);
    EXPECT_EQ(run(FileDialog({missing, missing}), patchRequest(FileDialogMode::open)).outcome,
              FileDialogOutcome::unavailable);
    EXPECT_EQ(run(FileDialog({"", ""}), patchRequest(FileDialogMode::open)).outcome, FileDialogOutcome::unavailable);
}

TEST_F(FileDialogTest, KdialogServesWhenZenityIsMissing) {
    const FileDialog dialog({missing, stub("kdialog", printing("/sysex/tone.syx"))});
    FileDialogRequest request{FileDialogMode::open, "Import Alpha Juno Sysex", "/sysex", "",
                              "Alpha Juno Sysex (*.syx)", "*.syx", "syx"};
    EXPECT_EQ(run(dialog, request).path, "/sysex/tone.syx");
    const std::vector<std::string> expected{"--getopenfilename", "/sysex/", "*.syx|Alpha Juno Sysex (*.syx)",
                                            "--title", "Import Alpha Juno Sysex"};
    EXPECT_EQ(recordedArguments(), expected);
}

TEST_F(FileDialogTest, SaveAppendsTheExtensionAndAsksBeforeReplacingThatFile) {
    const std::string bare = folder.file("Lead");
    // The stub answers the overwrite question with the exit status given in "answer".
    const std::string answerFile = folder.file("answer");
    const std::string zenity =
        stub("zenity", "if [ \"$1\" = --question ]; then exit $(cat '" + answerFile + "'); fi\n" + printing(bare));
    const FileDialog dialog({zenity, missing});

    EXPECT_EQ(run(dialog, patchRequest(FileDialogMode::save)).path, bare + ".repatch");
    std::ofstream(bare + ".repatch") << "old";
    std::ofstream(answerFile) << "1";
    EXPECT_EQ(run(dialog, patchRequest(FileDialogMode::save)).outcome, FileDialogOutcome::cancelled);
    EXPECT_EQ(recordedArguments().at(0), "--question");
    std::ofstream(answerFile) << "0";
    EXPECT_EQ(run(dialog, patchRequest(FileDialogMode::save)).path, bare + ".repatch");
}

TEST_F(FileDialogTest, OpenAddsTheExtensionOnlyWhenTheNameAsGivenDoesNotExist) {
    const std::string bare = folder.file("Pad");
    const FileDialog dialog({stub("zenity", printing(bare)), missing});
    EXPECT_EQ(run(dialog, patchRequest(FileDialogMode::open)).path, bare + ".repatch");
    std::ofstream(bare) << "x";
    EXPECT_EQ(run(dialog, patchRequest(FileDialogMode::open)).path, bare);
}

TEST_F(FileDialogTest, PathsLongerThanTheBufferAreRefused) {
    const std::string longPath = "/" + std::string(FileDialog::kMaxPathLength + 1, 'a') + ".repatch";
    const FileDialog dialog({stub("zenity", printing(longPath)), missing});
    EXPECT_EQ(run(dialog, patchRequest(FileDialogMode::open)).outcome, FileDialogOutcome::pathTooLong);
}

TEST_F(FileDialogTest, ChildGetsNoLibraryPathNoInheritedDescriptorAndTheCallerKeepsDrawing) {
    ScopedEnvironment libraryPath("LD_LIBRARY_PATH", "/host/libs");
    const int inherited = ::open("/dev/null", O_RDONLY);  // no close-on-exec, as a host's socket may be
    ASSERT_GE(inherited, 0);
    const std::string report = folder.file("report");
    const FileDialog dialog(
        {stub("zenity", "sleep 0.2; echo \"lib=$LD_LIBRARY_PATH\" > '" + report + "'; ls /proc/$$/fd >> '" + report +
                            "'; " + printing("/x.repatch")),
         missing});
    int waits = 0;
    EXPECT_EQ(dialog.show(patchRequest(FileDialogMode::open), [&] { ++waits; }).path, "/x.repatch");
    ::close(inherited);

    EXPECT_GE(waits, 3);
    std::ifstream in(report);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "lib=");
    for (; std::getline(in, line);) EXPECT_NE(line, std::to_string(inherited));
}

}  // namespace
