// The file dialogs through stub programs: shell scripts standing in for zenity and kdialog
// that record their arguments and print what a user's choice would print.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "PatchTestSupport.h"
#include "platform/FileDialog.h"

namespace {

// The stub scripts and the args, answer and report files all live in the test's own temporary
// folder.
class FileDialogTest : public ::testing::Test {
protected:
    // A stub that writes its arguments, one a line, to "args" and then runs `body`.
    std::string stub(const std::string& name, const std::string& body) {
        const std::string path = folder.file(name);
        // The ">" redirection replaces args on each run, so arguments() sees only the most recent
        // call.
        std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << folder.file("args") << "'\n" << body << "\n";
        ::chmod(path.c_str(), 0755);
        return path;
    }
    // The text is wrapped in single quotes, so a chosen path must not contain one.
    static std::string printing(const std::string& chosen) { return "printf '%s\\n' '" + chosen + "'"; }
    std::vector<std::string> arguments() {
        std::ifstream in(folder.file("args"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The callback is the wait hook; these tests give it nothing to do.
    FileDialogResult show(const FileDialog& dialog, FileDialogMode mode = FileDialogMode::save) {
        return dialog.show({mode, "Save Velmora Patch", folder.path().string(), "Bell.repatch",
                            "Velmora Patch (*.repatch)", "*.repatch", "repatch"},
                           [] {});
    }

    patchtest::TempFolder folder;
    // missing names a file never created, standing for a program that is not installed; it is
    // declared after folder, so folder already exists when its path is taken.
    const std::string missing = folder.file("not-installed");
};

TEST_F(FileDialogTest, ZenityGetsEachArgumentWholeAndItsPrintedPathIsTheChoice) {
    // The first listed program is used as zenity and the second as kdialog; the line zenity
    // prints, without its newline, becomes the path.
    EXPECT_EQ(show(FileDialog({stub("zenity", printing("/p/x.repatch")), missing})).path, "/p/x.repatch");
    const std::vector<std::string> expected{"--file-selection", "--save", "--confirm-overwrite",
                                            "--title=Save Velmora Patch", "--filename=" + folder.file("Bell.repatch"),
                                            "--file-filter=Velmora Patch (*.repatch) | *.repatch"};
    EXPECT_EQ(arguments(), expected);

    // With the first program missing the dialog falls through to the second, which gets kdialog's
    // own flag first.
    EXPECT_EQ(show(FileDialog({missing, stub("kdialog", printing("/p/y.repatch"))})).path, "/p/y.repatch");
    EXPECT_EQ(arguments().at(0), "--getsavefilename");
}

TEST_F(FileDialogTest, NothingPrintedCancelsAndNoProgramIsReportedAsSuch) {
    // A program that exits 1 and prints nothing counts as a cancel, while no runnable program at
    // all counts as unavailable.
    EXPECT_EQ(show(FileDialog({stub("zenity", "exit 1"), missing})).outcome, FileDialogOutcome::cancelled);
    EXPECT_EQ(show(FileDialog({missing, missing})).outcome, FileDialogOutcome::unavailable);
    // The path is kMaxPathLength + 9 characters long, so the choice is refused as too long.
    const std::string tooLong = "/" + std::string(FileDialog::kMaxPathLength, 'a') + ".repatch";
    EXPECT_EQ(show(FileDialog({stub("zenity", printing(tooLong)), missing})).outcome, FileDialogOutcome::pathTooLong);
}

TEST_F(FileDialogTest, TheDefaultExtensionIsAppendedAndReplacingThatFileIsAskedFirst) {
    const std::string bare = folder.file("Lead");
    const std::string answer = folder.file("answer");  // the exit status of the stub's question
    // The stub answers a --question call with the status read from answer and otherwise prints a
    // path without extension.
    const FileDialog dialog({stub("zenity", "[ \"$1\" = --question ] && exit $(cat '" + answer + "')\n" + printing(bare)), missing});
    // Both open and save mode add ".repatch"; no file of that name exists yet, so the save is not
    // questioned.
    EXPECT_EQ(show(dialog, FileDialogMode::open).path, bare + ".repatch");
    EXPECT_EQ(show(dialog).path, bare + ".repatch");
    std::ofstream(bare + ".repatch") << "old";
    std::ofstream(answer) << "1";
    // Status 1 to the replace question cancels the save; status 0 lets it through with the same
    // path.
    EXPECT_EQ(show(dialog).outcome, FileDialogOutcome::cancelled);
    std::ofstream(answer) << "0";
    EXPECT_EQ(show(dialog).path, bare + ".repatch");
}

TEST_F(FileDialogTest, TheProgramGetsNoLibraryPathNorAnyOtherDescriptorAndTheCallerKeepsDrawing) {
    patchtest::ScopedEnvironment libraryPath("LD_LIBRARY_PATH", "/host/libs");
    // The descriptor is opened without O_CLOEXEC, so it would pass to the child unless the dialog
    // keeps it out.
    const int inherited = ::open("/dev/null", O_RDONLY);  // no close-on-exec, as a host's socket may be
    const std::string report = folder.file("report");
    // The sleep keeps the program running long enough for several wait callbacks; $$ is the stub's
    // shell, so its fd listing shows what it inherited.
    const FileDialog dialog({stub("zenity", "sleep 0.2; echo \"$LD_LIBRARY_PATH\" > '" + report + "'; ls /proc/$$/fd >> '" +
                                                report + "'; " + printing("/x.repatch")),
                             missing});
    int waits = 0;
    EXPECT_EQ(dialog.show({}, [&] { ++waits; }).path, "/x.repatch");
    ::close(inherited);
    // At least three callback calls show the caller's hook kept running while the program was
    // still open.
    EXPECT_GE(waits, 3);
    std::ifstream in(report);
    std::string line;
    std::getline(in, line);
    // The first report line is the child's LD_LIBRARY_PATH, which must be empty despite the value
    // set for this test.
    EXPECT_EQ(line, "");
    for (; std::getline(in, line);) EXPECT_NE(line, std::to_string(inherited));
}

}  // namespace
