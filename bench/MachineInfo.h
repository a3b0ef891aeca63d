// The machine a report was measured on: CPU model, cores, kernel, compiler of this build.
// Read once on the main thread.
#pragma once

#include <string>

struct MachineInfo {
    std::string cpuModel;
    int cores = 0;
    std::string kernel;
    std::string compiler;
};

MachineInfo describeMachine();
