// Open and save dialogs through an external program: zenity, else kdialog. They stand in for
// the Windows common dialogs, with what those did beyond the programs' own behaviour: the
// default extension, the overwrite question for a name that gained it, and the path limit.
// UI thread; the call blocks until the dialog closes.
#pragma once

#include <functional>
#include <string>
#include <vector>

enum class FileDialogMode { open, save };

struct FileDialogRequest {
    FileDialogMode mode = FileDialogMode::open;
    std::string title;
    std::string initialFolder;     // without a final "/"; may be empty
    std::string initialName;       // proposed (save) or preselected (open); may be empty
    std::string filterName;        // e.g. "Velmora Patch (*.repatch)"
    std::string filterPattern;     // e.g. "*.repatch"
    std::string defaultExtension;  // without the dot, e.g. "repatch"
};

enum class FileDialogOutcome {
    chosen,       // `path` holds the file
    cancelled,    // the user closed the dialog or declined to replace a file
    pathTooLong,  // the chosen path does not fit the 1024-character path buffer
    unavailable,  // neither dialog program can be run
};

struct FileDialogResult {
    FileDialogOutcome outcome = FileDialogOutcome::cancelled;
    std::string path;
};

// Where the dialog programs are. An empty path means "not installed".
struct DialogPrograms {
    std::string zenity;
    std::string kdialog;
};

// /usr/bin/zenity and /usr/bin/kdialog, each replaceable through the environment variables
// VELMORA_ZENITY and VELMORA_KDIALOG (a path; empty for none).
DialogPrograms dialogProgramsFromEnvironment();

class FileDialog {
public:
    static constexpr size_t kMaxPathLength = 1023;  // a 1024-character buffer with its zero

    explicit FileDialog(DialogPrograms programs = dialogProgramsFromEnvironment());

    // Shows the dialog and waits for it; `whileWaiting` runs about every 20 ms meanwhile, so
    // the caller can keep its window drawn.
    FileDialogResult show(const FileDialogRequest& request, const std::function<void()>& whileWaiting) const;

    // The command line `show` would run first; empty when no program is available.
    std::vector<std::string> commandLine(const FileDialogRequest& request) const;

private:
    enum class Program { none, zenity, kdialog };

    Program availableProgram() const;
    bool confirmReplace(const FileDialogRequest& request, const std::string& path,
                        const std::function<void()>& whileWaiting) const;

    DialogPrograms programs;
};
