// One timed render: a fresh instance of a module plays one workload, and only the plug-in's
// own calls (processEvents, processReplacing) are timed. Runs on the calling thread, which is
// the plug-in's audio thread for the length of the run.
#pragma once

#include <cstdint>
#include <string>

#include "Workload.h"
#include "host/VstModule.h"

struct RenderRunResult {
    bool ok = false;
    std::string error;
    int64_t frames = 0;
    double audioSeconds = 0.0;
    double cpuSeconds = 0.0;       // CPU time of this thread inside the plug-in's calls
    double worstBlockShare = 0.0;  // wall-clock time of the slowest block over its duration
    double peak = 0.0;             // largest output magnitude: tells a silent render
};

// `velmora` says whether the module takes the workload's Velmora patch; a peer keeps its
// own default patch.
RenderRunResult renderRun(VstModule& module, const Workload& workload, bool velmora, double seconds);
