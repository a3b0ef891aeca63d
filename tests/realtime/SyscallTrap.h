// Runs a piece of work on a thread of its own under a seccomp filter that traps every system
// call the work makes: the trap counts it and fails it with ENOSYS instead of entering the
// kernel. Only the calls a thread needs to end are let through. Called from a test thread;
// the work runs on the new thread, and nothing else in the process is filtered.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct SyscallTrapResult {
    bool installed = false;     // false: the platform refused the filter (see error)
    std::string error;
    uint64_t calls = 0;         // trapped while the work ran
    long firstCallNumber = -1;  // system call number of the first, -1 for none
};

SyscallTrapResult runWithSyscallsTrapped(const std::function<void()>& work);
