// The bodies of the fuzz targets, shared by the libFuzzer programs and by the unit test that
// replays the seed corpus in every build. Each takes one input and must never crash, leak or
// hit undefined behaviour.
#pragma once

#include <cstddef>
#include <cstdint>

// The patch file reader, and the path splitting a load does, over arbitrary text.
int fuzzPatchReader(const uint8_t* data, size_t size);
// The host chunk restored into a plug-in object, then written and shown again.
int fuzzSetChunk(const uint8_t* data, size_t size);
// A sysex dump imported into a plug-in object, then every display text.
int fuzzImportSysex(const uint8_t* data, size_t size);
