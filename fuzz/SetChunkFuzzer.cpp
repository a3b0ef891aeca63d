// libFuzzer target: setChunk of the plug-in object.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzSetChunk(data, size);
}
