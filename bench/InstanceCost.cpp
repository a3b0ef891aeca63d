// Construction time and memory per instance, measured in child processes; see InstanceCost.h.
#include "InstanceCost.h"

#include <malloc.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <memory>

#include "BenchClock.h"
#include "SelfProcess.h"
#include "host/VstInstance.h"
#include "host/VstModule.h"

namespace {

// Both child kinds build their instances at this one rate and block size, so their figures compare
// across modules whatever setting a workload uses.
constexpr double kRate = 44100.0;
constexpr int32_t kBlock = 512;
// Enough instances that a few kilobytes of allocator slack per instance do not matter.
constexpr int kExtraInstances = 8;
// Blocks each instance plays with one note before memory is read, so pages that are touched
// only by processing count too.
constexpr int kWarmBlocks = 8;

// Follows the same set-up order as a render run, minus the patch: instantiate, open, rate, block
// size, resume. On failure it returns the null pointer, with error as instantiate left it.
std::unique_ptr<VstInstance> readyInstance(VstModule& module, std::string& error) {
    HostOptions options;
    options.sampleRateHz = kRate;
    options.blockSizeFrames = kBlock;
    std::unique_ptr<VstInstance> instance = module.instantiate(error, options);
    if (!instance) return instance;
    instance->open();
    instance->setSampleRate(kRate);
    instance->setBlockSize(kBlock);
    instance->resume();
    return instance;
}

// The note goes out only with the first block, and the remaining kWarmBlocks - 1 blocks get an
// empty list, so one voice starts once and plays 8 × 512 = 4096 frames, about 93 ms at 44.1 kHz.
void playBriefly(VstInstance& instance) {
    const MidiEvent on{0, noteOnBytes(0, 60, 100)};
    for (int b = 0; b < kWarmBlocks; ++b) {
        if (b == 0) {
            instance.processEvents({&on, 1});
        } else {
            instance.processEvents({});
        }
        instance.process(kBlock);
    }
}

// uordblks is the bytes allocated from malloc's arenas and hblkhd the bytes in separately mapped
// blocks. Both are process-wide, so callers use only differences between two readings.
double heapBytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks) + static_cast<double>(info.hblkhd);
}

// The second statm field is the resident page count, turned into bytes with the page size. If the
// file cannot be read, both counts stay 0.
double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long sizePages = 0;
    long long residentPages = 0;
    statm >> sizePages >> residentPages;
    return static_cast<double>(residentPages) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Writes to stderr so that stdout carries only the tagged line; the status 1 becomes the child's
// exit status.
int childFailure(const std::string& error) {
    std::fprintf(stderr, "velmora-bench: child: %s\n", error.c_str());
    return 1;
}

// Returns the first output line that starts with tag, for example "construct 812000 4100000
// 230000". A last line without a newline is still checked.
bool childOutput(const std::vector<std::string>& arguments, const char* tag, std::string& line, std::string& error) {
    std::string output;
    if (!runSelf(arguments, output, error)) return false;
    // The module may print lines of its own; the bench's line starts with the tag.
    size_t at = 0;
    while (at < output.size()) {
        const size_t end = output.find('\n', at);
        const std::string candidate = output.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // rfind from position 0 can match only at the start, so this is a prefix test.
        if (candidate.rfind(tag, 0) == 0) {
            line = candidate;
            return true;
        }
        if (end == std::string::npos) break;
        at = end + 1;
    }
    error = std::string("the child printed no \"") + tag + "\" line";
    return false;
}

}  // namespace

// Uses wall-clock time, so waiting and work on other threads during set-up count too. The second
// instance reuses the loaded module and whatever the first one built, which makes the two figures
// differ.
int runConstructionChild(const std::string& modulePath) {
    std::string error;
    const int64_t loadStart = wallNanoseconds();
    std::shared_ptr<VstModule> module = VstModule::load(modulePath, error);
    const int64_t loadEnd = wallNanoseconds();
    if (!module) return childFailure(error);

    const int64_t firstStart = wallNanoseconds();
    std::unique_ptr<VstInstance> first = readyInstance(*module, error);
    const int64_t firstEnd = wallNanoseconds();
    if (!first) return childFailure(error);

    const int64_t secondStart = wallNanoseconds();
    std::unique_ptr<VstInstance> second = readyInstance(*module, error);
    const int64_t secondEnd = wallNanoseconds();
    if (!second) return childFailure(error);

    // The field order must match the sscanf in measureConstruction. The values are whole
    // nanoseconds.
    std::printf("construct %" PRId64 " %" PRId64 " %" PRId64 "\n", loadEnd - loadStart, firstEnd - firstStart,
                secondEnd - secondStart);
    // Flushing before the close calls puts the line in the output before any instance is shut
    // down.
    std::fflush(stdout);
    second->close();
    first->close();
    return 0;
}

// The module is loaded before the first readings, so the library's own load stays out of every
// figure. The first delta holds whatever the first instance builds once per process; the
// per-instance figure is the mean over the extra instances. For example, a heap rise of 800 KB
// over eight extras reports 100 KB.
int runMemoryChild(const std::string& modulePath) {
    std::string error;
    std::shared_ptr<VstModule> module = VstModule::load(modulePath, error);
    if (!module) return childFailure(error);

    const double heapBefore = heapBytesInUse();
    const double rssBefore = residentBytes();
    // Every instance stays alive in this vector until after the last reading, so no memory is
    // given back between readings.
    std::vector<std::unique_ptr<VstInstance>> instances;
    instances.push_back(readyInstance(*module, error));
    if (!instances.back()) return childFailure(error);
    playBriefly(*instances.back());
    const double heapFirst = heapBytesInUse();
    const double rssFirst = residentBytes();

    for (int i = 0; i < kExtraInstances; ++i) {
        instances.push_back(readyInstance(*module, error));
        if (!instances.back()) return childFailure(error);
        playBriefly(*instances.back());
    }
    const double heapAll = heapBytesInUse();
    const double rssAll = residentBytes();

    // The five fields must stay in the order that measureMemory's sscanf reads them.
    std::printf("memory %.0f %.0f %.0f %.0f %d\n", heapFirst - heapBefore, rssFirst - rssBefore,
                (heapAll - heapFirst) / kExtraInstances, (rssAll - rssFirst) / kExtraInstances, kExtraInstances);
    std::fflush(stdout);
    for (auto& instance : instances) instance->close();
    return 0;
}

// The child's nanoseconds are scaled to seconds, so 2500000 becomes 0.0025.
bool measureConstruction(const std::string& modulePath, ConstructionSample& sample, std::string& error) {
    std::string line;
    if (!childOutput({"--child", "construct", modulePath}, "construct ", line, error)) return false;
    long long load = 0, first = 0, second = 0;
    if (std::sscanf(line.c_str(), "construct %lld %lld %lld", &load, &first, &second) != 3) {
        error = "unreadable child line \"" + line + "\"";
        return false;
    }
    sample.loadSeconds = static_cast<double>(load) * 1e-9;
    sample.firstSeconds = static_cast<double>(first) * 1e-9;
    sample.secondSeconds = static_cast<double>(second) * 1e-9;
    return true;
}

bool measureMemory(const std::string& modulePath, MemorySample& sample, std::string& error) {
    std::string line;
    if (!childOutput({"--child", "memory", modulePath}, "memory ", line, error)) return false;
    // All five conversions must succeed; a shorter match means the line is not in the bench's
    // form.
    if (std::sscanf(line.c_str(), "memory %lf %lf %lf %lf %d", &sample.firstHeapBytes, &sample.firstRssBytes,
                    &sample.perInstanceHeapBytes, &sample.perInstanceRssBytes, &sample.extraInstances) != 5) {
        error = "unreadable child line \"" + line + "\"";
        return false;
    }
    return true;
}
