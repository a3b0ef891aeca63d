// Counts heap allocations made through operator new anywhere in the test process, loaded
// plug-ins included, so a test can check that a stretch of audio-thread work allocates nothing.
#pragma once

#include <cstdint>

uint64_t allocationCount() noexcept;
