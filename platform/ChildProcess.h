// Runs a helper program (a file dialog) and collects what it prints, the way the editor needs
// it: no shell, no inherited descriptors (so the child never shares the editor's X
// connection), no LD_LIBRARY_PATH (the host's library folders would break the helper), and a
// callback that keeps the caller's window drawn while the program runs. UI thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct ChildProcessResult {
    bool started = false;   // false: the program could not be started (missing, not executable)
    int exitStatus = -1;    // the exit code, or -1 when the program did not exit normally
    std::string output;     // its standard output, cut at the limit given
};

// Starts argv[0] (a path) with the arguments argv[1..], reads its standard output until the
// program closes it, then reaps it. While waiting, `whileWaiting` (may be empty) runs about
// every `pollMilliseconds`. Standard error stays the caller's. Output past `outputLimit`
// bytes is read and dropped.
ChildProcessResult runChildProcess(const std::vector<std::string>& argv,
                                   const std::function<void()>& whileWaiting,
                                   int pollMilliseconds = 20, size_t outputLimit = 64 * 1024);
