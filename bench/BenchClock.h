// The bench's two clocks: CPU time of the calling thread, which is what a plug-in costs its
// host's audio thread, and the monotonic wall clock, which decides whether a block is late.
// Any thread.
#pragma once

#include <cstdint>
#include <ctime>

inline int64_t threadCpuNanoseconds() noexcept {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

inline int64_t wallNanoseconds() noexcept {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}
