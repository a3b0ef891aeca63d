// velmora-bench: renders the same workloads through Velmora and a peer VST 2.4 module in one
// run, alternating the two run by run with fresh instances, measures construction and memory
// in fresh child processes, and prints the results as Markdown. Single-threaded: this thread
// is each plug-in's audio thread while it renders.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>

#include <stdlib.h>
#include <unistd.h>

#include "BenchClock.h"
#include "BenchOptions.h"
#include "InstanceCost.h"
#include "MachineInfo.h"
#include "RenderRun.h"
#include "Report.h"
#include "VoiceCheck.h"
#include "Workload.h"
#include "tools/common/CommandLine.h"
#include "host/EventSchedule.h"
#include "host/VstInstance.h"
#include "host/VstModule.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// Audio of the untimed warm-up render per module: pages in the code and the tables.
constexpr double kWarmUpSeconds = 0.5;
// The unique ID Velmora announces, "Velm".
constexpr int32_t kVelmoraUniqueId = ('V' << 24) | ('e' << 16) | ('l' << 8) | 'm';

std::string defaultPluginPath() {
    return defaultVelmoraModulePath(kBuiltVelmoraModule);
}

int fail(int code, const std::string& message) {
    std::fprintf(stderr, "velmora-bench: error: %s\n", message.c_str());
    if (code == kExitUsage) std::fprintf(stderr, "Try 'velmora-bench --help'.\n");
    return code;
}

// Velmora loads its default patch from the folder its settings file names. So that "default"
// means the same patch on every machine (the built-in defaults), the bench and its child
// processes look for settings and documents in an empty private folder.
std::string isolateFromInstalledPatches() {
    char folder[] = "/tmp/velmora-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) return {};
    setenv("XDG_CONFIG_DIRS", folder, 1);
    setenv("XDG_CONFIG_HOME", folder, 1);
    setenv("XDG_DOCUMENTS_DIR", folder, 1);
    return folder;
}

void progress(const std::string& text) {
    std::fprintf(stderr, "velmora-bench: %s\n", text.c_str());
}

// The module's effect name (else product, else file name), and whether it is a Velmora
// build: then it takes the Velmora patches too, so two builds can be set side by side.
std::string moduleName(VstModule& module, bool& isVelmora) {
    std::string error;
    std::unique_ptr<VstInstance> instance = module.instantiate(error);
    std::string name;
    isVelmora = false;
    if (instance) {
        name = instance->effectName();
        if (name.empty()) name = instance->productString();
        isVelmora = instance->uniqueId() == kVelmoraUniqueId;
        instance->close();
    }
    if (name.empty()) name = std::filesystem::path(module.path()).filename().string();
    return name;
}

// A path under the current folder is shown relative to it, so that reports name the build
// tree, not the machine's folders.
std::string displayPath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (ec) return path;
    const std::filesystem::path relative = absolute.lexically_normal().lexically_relative(here);
    if (relative.empty() || *relative.begin() == "..") return path;
    return relative.string();
}

std::string utcDate() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts);
    return text;
}

// CPU time of the bench's own work per block inside the timed loop: handing out the block's
// events and the two wall-clock reads, from many rounds without a plug-in.
double loopOverheadNanoseconds() {
    constexpr int kRounds = 100000;
    EventSchedule schedule({{0, noteOnBytes(0, 60, 100)}});
    std::vector<MidiEvent> events;
    events.reserve(16);
    const int64_t start = threadCpuNanoseconds();
    for (int i = 0; i < kRounds; ++i) {
        events.clear();
        schedule.takeBlock(static_cast<int64_t>(i) * 512, 512, events);
        (void)wallNanoseconds();  // an opaque call: never left out
        (void)wallNanoseconds();
    }
    const int64_t elapsed = threadCpuNanoseconds() - start;
    return static_cast<double>(elapsed) / kRounds;
}

bool runSide(VstModule& module, const Workload& workload, bool velmora, double seconds, SideRuns& side) {
    side.played = true;
    RenderRunResult r = renderRun(module, workload, velmora, seconds);
    if (!r.ok) {
        side.error = r.error;
        return false;
    }
    side.runs.push_back(r);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    BenchOptions options;
    std::string error;
    if (!parseBenchOptions(argc, argv, options, error)) return fail(kExitUsage, error);
    if (options.help) {
        std::fputs(benchUsage(defaultPluginPath()).c_str(), stdout);
        return 0;
    }
    const std::string privateFolder = options.child == ChildMode::none ? isolateFromInstalledPatches() : "";
    struct RemoveFolder {
        std::string path;
        ~RemoveFolder() {
            if (!path.empty()) rmdir(path.c_str());
        }
    } removeAtExit{privateFolder};
    if (options.child == ChildMode::construct) return runConstructionChild(options.childModulePath);
    if (options.child == ChildMode::memory) return runMemoryChild(options.childModulePath);

    const std::vector<Workload>& catalogue = benchWorkloads();
    if (options.list) {
        for (const Workload& w : catalogue)
            std::printf("%-16s %s%s\n", w.name.c_str(), w.description.c_str(), w.velmoraOnly ? " (Velmora only)" : "");
        std::printf("%-16s %s\n", kConstructionWorkload, "construction time of a first and a second instance");
        std::printf("%-16s %s\n", kMemoryWorkload, "memory of the first and of each further instance");
        std::printf("%-16s %s\n", kVoiceCheckWorkload, "whether each of 16 held notes sounds");
        return 0;
    }

    // Which measurements.
    std::set<std::string> wanted(options.workloads.begin(), options.workloads.end());
    const bool all = wanted.empty();
    std::vector<const Workload*> renders;
    for (const Workload& w : catalogue) {
        if (all || wanted.erase(w.name) > 0) renders.push_back(&w);
    }
    const bool construction = all || wanted.erase(kConstructionWorkload) > 0;
    const bool memory = all || wanted.erase(kMemoryWorkload) > 0;
    const bool voices = all || wanted.erase(kVoiceCheckWorkload) > 0;
    if (!wanted.empty()) return fail(kExitUsage, "no workload is called \"" + *wanted.begin() + "\" (see --list)");

    // The modules, each loaded once; instances are made fresh for every run.
    BenchReport report;
    report.machine = describeMachine();
    report.date = utcDate();
    report.runs = options.runs;
    report.seconds = options.seconds;
    report.velmoraPath = options.pluginPath.empty() ? defaultPluginPath() : options.pluginPath;
    std::shared_ptr<VstModule> velmora = VstModule::load(report.velmoraPath, error);
    report.velmoraShownPath = displayPath(report.velmoraPath);
    if (!velmora) return fail(kExitFailure, error);
    bool isVelmora = false;
    report.velmoraName = moduleName(*velmora, isVelmora);
    if (!isVelmora) progress("note: " + report.velmoraPath + " does not announce itself as Velmora; it gets the Velmora patches all the same");
    std::shared_ptr<VstModule> peer;
    if (!options.noPeer) {
        report.peerPath = options.peerPath;
        peer = VstModule::load(report.peerPath, error);
        report.peerShownPath = displayPath(report.peerPath);
        if (!peer) return fail(kExitFailure, error + " (give another with --peer, or --no-peer)");
        report.peerName = moduleName(*peer, report.peerIsVelmora);
        // Two builds of the same plug-in: tell them apart by their files.
        if (report.peerIsVelmora) {
            report.velmoraName += " (" + std::filesystem::path(report.velmoraPath).filename().string() + ")";
            report.peerName += " (" + std::filesystem::path(report.peerPath).filename().string() + ")";
        }
    }
    report.loopOverheadNanoseconds = loopOverheadNanoseconds();

    if (!renders.empty()) {
        progress("warming up");
        (void)renderRun(*velmora, *renders.front(), true, kWarmUpSeconds);
        if (peer) (void)renderRun(*peer, *renders.front(), false, kWarmUpSeconds);
    }
    for (const Workload* w : renders) {
        WorkloadRuns result;
        result.workload = w;
        const bool peerPlays = peer && (!w->velmoraOnly || report.peerIsVelmora);
        for (int run = 0; run < options.runs; ++run) {
            progress(w->name + ": run " + std::to_string(run + 1) + " of " + std::to_string(options.runs));
            // A failed side stops its own runs only; the other keeps alternating on its own.
            if (result.velmora.error.empty()) runSide(*velmora, *w, true, options.seconds, result.velmora);
            if (peerPlays && result.peer.error.empty()) runSide(*peer, *w, report.peerIsVelmora, options.seconds, result.peer);
        }
        report.workloads.push_back(std::move(result));
    }

    if (construction) {
        report.constructionMeasured = true;
        for (int run = 0; run < options.runs; ++run) {
            progress("construction: run " + std::to_string(run + 1) + " of " + std::to_string(options.runs));
            ConstructionSample sample;
            if (report.velmoraCosts.constructionError.empty()) {
                if (measureConstruction(report.velmoraPath, sample, error))
                    report.velmoraCosts.construction.push_back(sample);
                else
                    report.velmoraCosts.constructionError = error;
            }
            if (peer && report.peerCosts.constructionError.empty()) {
                if (measureConstruction(report.peerPath, sample, error))
                    report.peerCosts.construction.push_back(sample);
                else
                    report.peerCosts.constructionError = error;
            }
        }
    }
    if (memory) {
        report.memoryMeasured = true;
        progress("memory");
        MemorySample sample;
        if (measureMemory(report.velmoraPath, sample, error))
            report.velmoraCosts.memory = sample;
        else
            report.velmoraCosts.memoryError = error;
        if (peer) {
            if (measureMemory(report.peerPath, sample, error))
                report.peerCosts.memory = sample;
            else
                report.peerCosts.memoryError = error;
        }
    }
    if (voices) {
        progress("held voices");
        report.velmoraVoices = checkHeldVoices(*velmora, sixteenKeys());
        if (peer) report.peerVoices = checkHeldVoices(*peer, sixteenKeys());
    }

    const std::string text = formatReport(report);
    std::fputs(text.c_str(), stdout);
    if (!options.outputPath.empty()) {
        std::ofstream file(options.outputPath, std::ios::binary | std::ios::trunc);
        file << text;
        if (!file.good()) return fail(kExitFailure, "cannot write " + options.outputPath);
    }
    return 0;
}
