// Counts heap allocations anywhere in the test process, loaded plug-ins included: the global
// operator new and delete are replaced in every build, and in builds without a sanitizer the
// C allocation functions (malloc, calloc, realloc, the aligned ones) as well. Linked into a
// test binary by adding AllocationCounter.cpp to its sources. Any thread.
#pragma once

#include <cstdint>

// Every allocation of the process so far.
uint64_t allocationCount() noexcept;
// Allocations made by the calling thread so far.
uint64_t threadAllocationCount() noexcept;
// True when malloc and its family are counted too, not only operator new. Sanitizer
// runtimes bring their own malloc, which a test binary cannot replace beside them.
bool allocationCounterSeesMalloc() noexcept;

// Allocations by the calling thread while it lives, and the size asked for by the first.
class AllocationWatch {
public:
    AllocationWatch() noexcept;
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    uint64_t count() const noexcept;
    // 0 when nothing was allocated.
    uint64_t firstSize() const noexcept;

private:
    uint64_t start_;
};
