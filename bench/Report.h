// The bench's Markdown report: the side-by-side render table, construction times, memory
// per instance and the held-voices check, headed by the machine and the settings. Built on
// the main thread once every measurement is in.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "InstanceCost.h"
#include "MachineInfo.h"
#include "RenderRun.h"
#include "VoiceCheck.h"
#include "Workload.h"

// The runs of one plug-in on one workload.
struct SideRuns {
    bool played = false;  // false: not run (the peer cannot play the workload, or no peer)
    std::string error;    // set when a run failed; the runs before it are kept
    std::vector<RenderRunResult> runs;
};

struct WorkloadRuns {
    const Workload* workload = nullptr;
    SideRuns velmora;
    SideRuns peer;
};

struct ModuleCosts {
    std::vector<ConstructionSample> construction;
    std::string constructionError;
    std::optional<MemorySample> memory;
    std::string memoryError;
};

struct BenchReport {
    MachineInfo machine;
    std::string date;
    std::string velmoraPath;
    std::string velmoraShownPath;  // relative to the current folder when under it
    std::string velmoraName;
    std::string peerPath;  // empty: no peer
    std::string peerShownPath;
    std::string peerName;
    bool peerIsVelmora = false;  // another Velmora build: it takes the same patches
    int runs = 0;
    double seconds = 0.0;
    double loopOverheadNanoseconds = 0.0;  // the bench's own work per block, inside the timing
    std::vector<WorkloadRuns> workloads;
    bool constructionMeasured = false;
    bool memoryMeasured = false;
    ModuleCosts velmoraCosts;
    ModuleCosts peerCosts;
    std::optional<VoiceCheckResult> velmoraVoices;
    std::optional<VoiceCheckResult> peerVoices;
};

std::string formatReport(const BenchReport& report);
