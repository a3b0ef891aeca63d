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
// A hostile host: parameter values, damaged chunks, sample rates, notes and blocks of any
// length in the order the input gives. Traps on any sample or engine state that is not a
// finite number, and on an instance that, given its good state back, does not play a note
// 0.1 s later as a fresh one does (within 1 dB).
int fuzzHostileHost(const uint8_t* data, size_t size);
