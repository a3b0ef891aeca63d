// What an instance costs before it plays: construction time and memory. Each measurement
// runs in a fresh child process (this program again, see SelfProcess.h), so the first
// instance pays everything a host's first load pays, table builds included. The child
// functions print one line for the parent; both sides run on their process's main thread.
#pragma once

#include <string>
#include <vector>

// Construction: entry point, open, sample rate, block size and resume, the set-up a DAW
// does before the first block.
struct ConstructionSample {
    double loadSeconds = 0.0;    // dlopen of the module
    double firstSeconds = 0.0;   // first instance of the process
    double secondSeconds = 0.0;  // the next one
};

// Memory: glibc heap in use (mallinfo2: arena and mmapped blocks) and resident set, before
// and after instances that have each played a few blocks.
struct MemorySample {
    double firstHeapBytes = 0.0;  // first instance, shared tables included
    double firstRssBytes = 0.0;
    double perInstanceHeapBytes = 0.0;  // each further instance
    double perInstanceRssBytes = 0.0;
    int extraInstances = 0;
};

// Child side: measures `modulePath` and prints the line; the exit status says whether it
// worked.
int runConstructionChild(const std::string& modulePath);
int runMemoryChild(const std::string& modulePath);

// Parent side: starts the child and reads its line.
bool measureConstruction(const std::string& modulePath, ConstructionSample& sample, std::string& error);
bool measureMemory(const std::string& modulePath, MemorySample& sample, std::string& error);
