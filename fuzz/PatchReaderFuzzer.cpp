// libFuzzer target: the patch file reader and path splitting.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzPatchReader(data, size);
}
