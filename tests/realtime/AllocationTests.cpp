// The audio path allocates nothing: every scenario plays under an allocation watch on the
// calling thread, which counts operator new and (outside sanitizer builds) malloc and its
// family, the plug-in's own calls included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "RealtimeDriver.h"
#include "RealtimeScenarios.h"
#include "ScenarioNames.h"
#include "support/AllocationCounter.h"

namespace {

// Volatile, so that the compiler cannot drop an allocation whose result goes unused.
void* volatile escaped = nullptr;

TEST(AllocationWatch, SeesOperatorNewAndMallocOfThisThread) {
    AllocationWatch watch;
    int* boxed = new int(7);
    escaped = boxed;
    EXPECT_EQ(watch.count(), 1u);
    EXPECT_EQ(watch.firstSize(), sizeof(int));
    delete boxed;
    if (allocationCounterSeesMalloc()) {
        escaped = std::malloc(40);
        EXPECT_EQ(watch.count(), 2u);
        std::free(escaped);
    }
}

TEST(AllocationWatch, SeesThePlugInsOwnAllocations) {
    // Constructing the plug-in object allocates its engine: the counter reaches the
    // plug-in's code, so a zero below means the plug-in did not allocate.
    AllocationWatch watch;
    RealtimeDriver driver;
    EXPECT_GT(watch.count(), 0u);
}

class AudioPathAllocations : public testing::TestWithParam<size_t> {};

TEST_P(AudioPathAllocations, AllocatesNothing) {
    const std::vector<std::unique_ptr<Scenario>> scenarios = realtimeScenarios();
    Scenario& scenario = *scenarios[GetParam()];
    RealtimeDriver driver(scenario.sampleRate());
    scenario.setUp(driver);

    AllocationWatch watch;
    scenario.play(driver);
    const uint64_t allocations = watch.count();
    EXPECT_EQ(allocations, 0u) << "the first allocation asked for " << watch.firstSize() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, AudioPathAllocations, testing::Range<size_t>(0, scenarioCount()), scenarioName);

}  // namespace
