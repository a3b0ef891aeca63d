// The seccomp trap around a piece of work; see SyscallTrap.h.
#include "SyscallTrap.h"

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>

#if defined(__linux__) && defined(__x86_64__)
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
// The trap is built only for Linux on x86-64, because the filter below compares against
// AUDIT_ARCH_X86_64 and the handler writes the x86-64 register REG_RAX.
#define VELMORA_SYSCALL_TRAP 1
#else
#define VELMORA_SYSCALL_TRAP 0
#endif

#if VELMORA_SYSCALL_TRAP
namespace {

// These are shared by the handler and runFiltered. runFiltered resets both before the work and
// copies them out after it, so counts from an earlier run never show up in a later result.
std::atomic<uint64_t> trappedCalls{0};
std::atomic<long> firstTrapped{-1};

// Counts the call and makes it return -ENOSYS. Runs on the filtered thread only.
void onTrappedCall(int, siginfo_t* info, void* context) {
    // fetch_add returns the count before the increment, so only the first trapped call stores its
    // number; later calls are only counted.
    if (trappedCalls.fetch_add(1, std::memory_order_relaxed) == 0)
        firstTrapped.store(info->si_syscall, std::memory_order_relaxed);
    auto* uc = static_cast<ucontext_t*>(context);
    // When the handler returns, the kernel resumes the thread with RAX as the result of the
    // trapped call, so the call looks to the work as if it had failed with ENOSYS.
    uc->uc_mcontext.gregs[REG_RAX] = -ENOSYS;
}

// Allows what returning from the trap and ending the thread need; traps the rest.
bool installFilter(std::string& error) {
    // Each jump offset counts from the next instruction. For example, the rt_sigreturn test at
    // index 4 jumps 6 ahead to index 11, the final ALLOW, and a number that is on no list falls
    // through to the TRAP at index 10. Adding a call to the list means raising every offset above
    // it by one. rt_sigreturn has to pass, or the handler could never return. A call made under
    // another architecture takes the first ALLOW.
    const sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, static_cast<uint32_t>(offsetof(seccomp_data, arch))),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, static_cast<uint32_t>(offsetof(seccomp_data, nr))),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_rt_sigreturn, 6, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_exit, 5, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_exit_group, 4, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_rt_sigprocmask, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_madvise, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_munmap, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    // The length is a count of instructions, not of bytes.
    sock_fprog filter{static_cast<unsigned short>(sizeof program / sizeof program[0]),
                      const_cast<sock_filter*>(program)};
    // Without no_new_privs, an unprivileged thread is refused a seccomp filter.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        error = std::string("PR_SET_NO_NEW_PRIVS: ") + std::strerror(errno);
        return false;
    }
    // Without SECCOMP_FILTER_FLAG_TSYNC the filter holds for this thread alone.
    if (syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) != 0) {
        error = std::string("seccomp: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// The caller owns this and reads it only after pthread_join, so the new thread's writes are
// complete by then.
struct ThreadJob {
    const std::function<void()>* work = nullptr;
    bool installed = false;
    std::string error;
    uint64_t calls = 0;
    long first = -1;
};

// The filter is installed on this thread before the work runs, so every call the work makes is
// filtered. The calls in pthread_create and in the caller are not.
void* runFiltered(void* argument) {
    auto* job = static_cast<ThreadJob*>(argument);
    job->installed = installFilter(job->error);
    if (!job->installed) return nullptr;
    trappedCalls.store(0, std::memory_order_relaxed);
    firstTrapped.store(-1, std::memory_order_relaxed);
    (*job->work)();
    job->calls = trappedCalls.load(std::memory_order_relaxed);
    job->first = firstTrapped.load(std::memory_order_relaxed);
    return nullptr;
}

}  // namespace

// A SIGSYS handler is process-wide, so it is set before the thread exists and the previous handler
// is put back once the thread has been joined.
SyscallTrapResult runWithSyscallsTrapped(const std::function<void()>& work) {
    SyscallTrapResult result;
    struct sigaction action {};
    action.sa_sigaction = onTrappedCall;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    if (sigaction(SIGSYS, &action, &previous) != 0) {
        result.error = std::string("sigaction: ") + std::strerror(errno);
        return result;
    }
    ThreadJob job;
    job.work = &work;
    pthread_t thread;
    const int created = pthread_create(&thread, nullptr, runFiltered, &job);
    if (created != 0) {
        result.error = std::string("pthread_create: ") + std::strerror(created);
    } else {
        pthread_join(thread, nullptr);
        result.installed = job.installed;
        result.error = job.error;
        result.calls = job.calls;
        result.firstCallNumber = job.first;
    }
    // The previous handler is restored on every path after a successful sigaction, thread created
    // or not.
    sigaction(SIGSYS, &previous, nullptr);
    return result;
}
#else
// Here installed stays false, so tests that skip on a missing filter skip on this platform.
SyscallTrapResult runWithSyscallsTrapped(const std::function<void()>&) {
    SyscallTrapResult result;
    result.error = "the system call trap is written for Linux on x86-64";
    return result;
}
#endif
