#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace {

constexpr const char* kLibraryPathVariable = "LD_LIBRARY_PATH=";

// Both ends of a pipe, closed when the scope ends unless released earlier.
class Pipe {
public:
    Pipe() noexcept {
        if (::pipe2(ends, O_CLOEXEC) != 0) ends[0] = ends[1] = -1;
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        closeEnd(0);
        closeEnd(1);
    }
    bool valid() const noexcept { return ends[0] >= 0; }
    int readEnd() const noexcept { return ends[0]; }
    int writeEnd() const noexcept { return ends[1]; }
    void closeEnd(int which) noexcept {
        if (ends[which] >= 0) ::close(ends[which]);
        ends[which] = -1;
    }

private:
    int ends[2] = {-1, -1};
};

// The caller's environment without LD_LIBRARY_PATH. The pointers borrow from `environ`.
std::vector<char*> environmentForChild() {
    std::vector<char*> variables;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, kLibraryPathVariable, std::strlen(kLibraryPathVariable)) == 0) continue;
        variables.push_back(*entry);
    }
    variables.push_back(nullptr);
    return variables;
}

// The child's standard output goes into the pipe; every descriptor above stderr is closed,
// whatever its close-on-exec flag (the host's and the editor's X connections among them).
bool prepareDescriptors(posix_spawn_file_actions_t& actions, int pipeWriteEnd) {
    return posix_spawn_file_actions_adddup2(&actions, pipeWriteEnd, STDOUT_FILENO) == 0 &&
           posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) == 0;
}

pid_t startChild(const std::vector<std::string>& argv, int pipeWriteEnd) {
    std::vector<char*> arguments;
    for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    std::vector<char*> environment = environmentForChild();

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    pid_t pid = -1;
    if (!prepareDescriptors(actions, pipeWriteEnd) ||
        posix_spawn(&pid, arguments[0], &actions, nullptr, arguments.data(), environment.data()) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Reads until end of file, calling `whileWaiting` whenever a poll interval passes quietly.
void collectOutput(int fd, const std::function<void()>& whileWaiting, int pollMilliseconds, size_t outputLimit,
                   std::string& output) {
    char buffer[4096];
    for (;;) {
        pollfd watched{fd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, pollMilliseconds);
        if (ready < 0 && errno != EINTR) return;
        if (ready <= 0) {
            if (whileWaiting) whileWaiting();
            continue;
        }
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return;
        const size_t room = outputLimit - std::min(outputLimit, output.size());
        output.append(buffer, std::min(room, static_cast<size_t>(n)));
    }
}

int reap(pid_t pid) {
    int status = 0;
    pid_t result;
    do {
        result = ::waitpid(pid, &status, 0);
    } while (result < 0 && errno == EINTR);
    if (result != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

ChildProcessResult runChildProcess(const std::vector<std::string>& argv, const std::function<void()>& whileWaiting,
                                   int pollMilliseconds, size_t outputLimit) {
    ChildProcessResult result;
    if (argv.empty() || argv[0].empty()) return result;
    Pipe pipe;
    if (!pipe.valid()) return result;
    const pid_t pid = startChild(argv, pipe.writeEnd());
    if (pid < 0) return result;
    result.started = true;
    // Only the child may hold the write end, or the read would never see end of file.
    pipe.closeEnd(1);
    collectOutput(pipe.readEnd(), whileWaiting, pollMilliseconds, outputLimit, result.output);
    result.exitStatus = reap(pid);
    return result;
}
