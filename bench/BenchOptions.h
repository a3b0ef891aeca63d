// Command line of velmora-bench: which modules, which workloads, how many runs, where the
// report goes; and the hidden child modes the bench starts itself in. Parsed once on the
// main thread before anything is loaded.
#pragma once

#include <string>
#include <vector>

// A fresh process that measures one module and prints one line for the parent.
enum class ChildMode { none, construct, memory };

struct BenchOptions {
    std::string pluginPath;          // empty: the Velmora module built beside the bench
    std::string peerPath;            // empty with noPeer: Velmora alone
    bool noPeer = false;
    int runs = 5;                    // per plug-in and workload
    double seconds = 10.0;           // audio per render run
    std::vector<std::string> workloads;  // names; empty: all
    std::string outputPath;          // empty: the report goes to standard output only
    bool help = false;
    bool list = false;

    ChildMode child = ChildMode::none;
    std::string childModulePath;
};

constexpr int kMinRuns = 1;
constexpr int kMaxRuns = 1000;
constexpr double kMaxSecondsPerRun = 3600.0;
constexpr const char* kDefaultPeerPath = "/usr/lib/vst/amsynth_vst.so";

// False with a one-line reason when the command line is unusable.
bool parseBenchOptions(int argc, const char* const* argv, BenchOptions& options, std::string& error);

std::string benchUsage(const std::string& defaultPluginPath);
