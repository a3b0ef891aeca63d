// Leak checking paused on the calling thread while a foreign plug-in lives. amsynth 1.13
// leaks a few dozen small objects per instance, allocated inside its own module; our host
// code is leak-checked by the probe tests, which keep the checker on. Test thread only.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

class ForeignLeakPause {
public:
#if defined(__SANITIZE_ADDRESS__)
    ForeignLeakPause() { __lsan_disable(); }
    ~ForeignLeakPause() { __lsan_enable(); }
#else
    ForeignLeakPause() = default;
#endif
    ForeignLeakPause(const ForeignLeakPause&) = delete;
    ForeignLeakPause& operator=(const ForeignLeakPause&) = delete;
};

// Environment entry for a child process that runs a foreign plug-in.
constexpr const char* kForeignLeaksIgnoredEnvironment = "ASAN_OPTIONS=detect_leaks=0";
