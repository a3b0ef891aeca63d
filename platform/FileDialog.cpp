/*
 * Shows open and save dialogs by running zenity, or kdialog when zenity is not executable, as a
 * child process, and reads the chosen path from its standard output. commandLine picks the program
 * and builds its arguments. show runs that command through runChildProcess, turns the output into
 * a path and adds the default extension when the name has none. In save mode it asks again through
 * confirmReplace when the extended name exists, then enforces the path limit. Which program is
 * usable is checked anew on each call.
 */
#include "platform/FileDialog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "platform/ChildProcess.h"

namespace {

std::string programFromEnvironment(const char* variable, const char* standardPath) {
    const char* value = std::getenv(variable);
    // A variable that is set but empty yields an empty path, which isExecutable rejects, so it
    // disables that program.
    return value != nullptr ? std::string(value) : std::string(standardPath);
}

bool isExecutable(const std::string& path) {
    return !path.empty() && ::access(path.c_str(), X_OK) == 0;
}

bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Folder and name as one path; a folder alone ends in "/" (zenity then opens that folder
// instead of selecting it in its parent). Empty when both are empty.
std::string initialPath(const FileDialogRequest& request) {
    if (request.initialFolder.empty() && request.initialName.empty()) return {};
    std::string path = request.initialFolder;
    // Examples: folder "/home/u" with name "a.repatch" gives "/home/u/a.repatch"; folder "/home/u"
    // alone gives "/home/u/".
    if (path.empty() || path.back() != '/') path += '/';
    return path + request.initialName;
}

bool lastPartHasExtension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // Only a dot after the last '/' counts: "/a.b/c" has none, while "/a/c.txt" and "/a/.c" each
    // have one.
    return path.find('.', nameStart) != std::string::npos;
}

// A program prints the chosen path and a line feed; anything not starting with "/" (nothing,
// after a cancel) chooses no file.
bool chosenPathFromOutput(std::string output, std::string& path) {
    if (output.empty() || output.front() != '/') return false;
    // Only one final line feed is removed.
    if (output.back() == '\n') output.pop_back();
    path = std::move(output);
    return true;
}

std::vector<std::string> zenityCommand(const std::string& program, const FileDialogRequest& request) {
    std::vector<std::string> argv{program, "--file-selection"};
    if (request.mode == FileDialogMode::save) {
        argv.emplace_back("--save");
        argv.emplace_back("--confirm-overwrite");
    }
    if (!request.title.empty()) argv.push_back("--title=" + request.title);
    const std::string start = initialPath(request);
    if (!start.empty()) argv.push_back("--filename=" + start);
    if (!request.filterPattern.empty()) {
        // zenity takes the filter as "name | pattern"; kdialog below takes it as "pattern|name".
        argv.push_back("--file-filter=" + request.filterName + " | " + request.filterPattern);
    }
    return argv;
}

std::vector<std::string> kdialogCommand(const std::string& program, const FileDialogRequest& request) {
    const char* mode = request.mode == FileDialogMode::save ? "--getsavefilename" : "--getopenfilename";
    const std::string start = initialPath(request);
    // The start path is positional for kdialog, so "." stands in when there is none.
    std::vector<std::string> argv{program, mode, start.empty() ? std::string(".") : start};
    if (!request.filterPattern.empty()) argv.push_back(request.filterPattern + "|" + request.filterName);
    if (!request.title.empty()) {
        argv.emplace_back("--title");
        argv.push_back(request.title);
    }
    return argv;
}

}  // namespace

DialogPrograms dialogProgramsFromEnvironment() {
    return {programFromEnvironment("VELMORA_ZENITY", "/usr/bin/zenity"),
            programFromEnvironment("VELMORA_KDIALOG", "/usr/bin/kdialog")};
}

FileDialog::FileDialog(DialogPrograms dialogPrograms) : programs(std::move(dialogPrograms)) {}

FileDialog::Program FileDialog::availableProgram() const {
    // zenity is preferred whenever both are executable.
    if (isExecutable(programs.zenity)) return Program::zenity;
    if (isExecutable(programs.kdialog)) return Program::kdialog;
    return Program::none;
}

std::vector<std::string> FileDialog::commandLine(const FileDialogRequest& request) const {
    switch (availableProgram()) {
        case Program::zenity: return zenityCommand(programs.zenity, request);
        case Program::kdialog: return kdialogCommand(programs.kdialog, request);
        case Program::none: break;
    }
    return {};
}

FileDialogResult FileDialog::show(const FileDialogRequest& request, const std::function<void()>& whileWaiting) const {
    const std::vector<std::string> argv = commandLine(request);
    if (argv.empty()) return {FileDialogOutcome::unavailable, {}};
    const ChildProcessResult run = runChildProcess(argv, whileWaiting);
    if (!run.started) return {FileDialogOutcome::unavailable, {}};

    std::string path;
    if (!chosenPathFromOutput(run.output, path)) return {FileDialogOutcome::cancelled, {}};
    // Example in open mode: a typed "/x/song" with default "repatch" stays "/x/song" if that file
    // exists, else becomes "/x/song.repatch" whether or not that exists.
    if (!request.defaultExtension.empty() && !lastPartHasExtension(path)) {
        std::string extended = path + "." + request.defaultExtension;
        if (request.mode == FileDialogMode::open) {
            // As typed when that file exists, else with the extension.
            if (!fileExists(path)) path = std::move(extended);
        } else {
            // The program asked about the name it returned, not about this one.
            if (fileExists(extended) && !confirmReplace(request, extended, whileWaiting)) {
                // Declining the question, or being unable to ask it, cancels the save.
                return {FileDialogOutcome::cancelled, {}};
            }
            path = std::move(extended);
        }
    }
    // Checked after the extension is added: 1023 characters pass, and 1024 give pathTooLong.
    if (path.size() > kMaxPathLength) return {FileDialogOutcome::pathTooLong, {}};
    return {FileDialogOutcome::chosen, path};
}

// Yes only when the question ran and was answered yes; a question that cannot be asked keeps
// the file.
bool FileDialog::confirmReplace(const FileDialogRequest& request, const std::string& path,
                                const std::function<void()>& whileWaiting) const {
    const std::string question = "\"" + path + "\" already exists. Do you want to replace it?";
    std::vector<std::string> argv;
    // When zenity is not executable, the kdialog branch runs; an empty kdialog path makes
    // runChildProcess fail to start, and the answer is no.
    if (availableProgram() == Program::zenity) {
        argv = {programs.zenity, "--question", "--no-markup", "--title=" + request.title, "--text=" + question};
    } else {
        argv = {programs.kdialog, "--warningyesno", question, "--title", request.title};
    }
    const ChildProcessResult answer = runChildProcess(argv, whileWaiting);
    // Both programs exit with 0 for yes; any other status, or a child that did not exit normally
    // (-1), counts as no.
    return answer.started && answer.exitStatus == 0;
}
