// The audio path makes no system call (no I/O, no waiting on a lock, no memory mapping):
// every scenario plays on a thread whose system calls are trapped and counted.
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "RealtimeDriver.h"
#include "RealtimeScenarios.h"
#include "ScenarioNames.h"
#include "SyscallTrap.h"

namespace {

// Sanitizer runtimes make system calls of their own on every thread (signal stacks, thread
// bookkeeping, their reports), which the trap would count and fail; they are checked in the
// plain builds only.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr bool kTrapUsable = false;
#else
constexpr bool kTrapUsable = true;
#endif

TEST(SyscallTrap, CountsTheCallsOfTheWork) {
    if (!kTrapUsable) GTEST_SKIP() << "not under a sanitizer";
    const SyscallTrapResult result = runWithSyscallsTrapped([] {
        syscall(SYS_getppid);
        syscall(SYS_getppid);
    });
    if (!result.installed) GTEST_SKIP() << "no seccomp filter here: " << result.error;
    EXPECT_EQ(result.calls, 2u);
    EXPECT_EQ(result.firstCallNumber, SYS_getppid);
}

class AudioPathSystemCalls : public testing::TestWithParam<size_t> {};

TEST_P(AudioPathSystemCalls, MakesNone) {
    if (!kTrapUsable) GTEST_SKIP() << "not under a sanitizer";
    const std::vector<std::unique_ptr<Scenario>> scenarios = realtimeScenarios();
    Scenario& scenario = *scenarios[GetParam()];
    RealtimeDriver driver(scenario.sampleRate());
    scenario.setUp(driver);

    const SyscallTrapResult result = runWithSyscallsTrapped([&] { scenario.play(driver); });
    if (!result.installed) GTEST_SKIP() << "no seccomp filter here: " << result.error;
    EXPECT_EQ(result.calls, 0u) << "the first was system call number " << result.firstCallNumber;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, AudioPathSystemCalls, testing::Range<size_t>(0, scenarioCount()), scenarioName);

}  // namespace
