// libFuzzer target: a hostile host driving a plug-in object between blocks.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzHostileHost(data, size);
}
