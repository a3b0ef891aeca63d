// Starting this program as a child; see SelfProcess.h.
#include "SelfProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Passed to posix_spawn so the child inherits this process's environment, including the private
// settings folders main sets before any child starts.
extern char** environ;

bool runSelf(const std::vector<std::string>& arguments, std::string& output, std::string& error) {
    output.clear();
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child keeps no read end, and its only write end becomes its standard output.
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);

    std::vector<std::string> argvText;
    // Stands as argv[0]; the caller's arguments follow from argv[1] on.
    argvText.push_back("velmora-bench");
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers point into argvText, which must outlive the posix_spawn call.
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end so that read reports end of file once the child exits;
    // otherwise the loop below would block forever.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        // posix_spawn returns its error number instead of setting errno.
        error = std::string("cannot start the bench again: ") + std::strerror(spawned);
        return false;
    }

    char buffer[4096];
    for (;;) {
        // Reads until end of file and retries after EINTR. Any other read error stops reading, but
        // the child is still waited for.
        const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        if (n > 0) {
            output.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipeEnds[0]);

    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            error = std::string("lost the child process: ") + std::strerror(errno);
            return false;
        }
    }
    // Whatever the child printed stays in `output` even when this fails.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "the child measurement failed (" +
                (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                   : "signal " + std::to_string(WTERMSIG(status))) +
                ")";
        return false;
    }
    return true;
}
