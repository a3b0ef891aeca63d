// libFuzzer target: the sysex import of the plug-in object.
#include "FuzzEntries.h"

#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The import's three-line refusal on standard output would flood the run.
    (void)std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzImportSysex(data, size);
}
