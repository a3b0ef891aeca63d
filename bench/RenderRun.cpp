// One timed render; see RenderRun.h.
#include "RenderRun.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "BenchClock.h"
#include "BenchPatches.h"
#include "host/EventSchedule.h"
#include "host/VstInstance.h"

namespace {

constexpr int64_t kPeakEveryBlocks = 64;

double peakOf(std::span<const float> samples, double peak) {
    for (float s : samples) peak = std::max(peak, static_cast<double>(std::fabs(s)));
    return peak;
}

}  // namespace

RenderRunResult renderRun(VstModule& module, const Workload& workload, bool velmora, double seconds) {
    RenderRunResult result;
    HostOptions hostOptions;
    hostOptions.sampleRateHz = workload.sampleRateHz;
    hostOptions.blockSizeFrames = workload.blockFrames;
    std::unique_ptr<VstInstance> instance = module.instantiate(result.error, hostOptions);
    if (!instance) return result;
    if (instance->numOutputs() < 1) {
        result.error = module.path() + " has no audio outputs";
        return result;
    }
    instance->open();
    instance->setSampleRate(workload.sampleRateHz);
    instance->setBlockSize(workload.blockFrames);
    if (velmora) applyVelmoraPatch(*instance, workload.patch);
    instance->resume();

    const auto totalFrames = static_cast<int64_t>(std::llround(seconds * workload.sampleRateHz));
    EventSchedule schedule(workloadEvents(workload, totalFrames));
    std::vector<MidiEvent> blockEvents;
    blockEvents.reserve(256);
    instance->reserveEvents(256);

    // The thread's CPU clock is read once around the whole loop: each read is a system call
    // of about a microsecond here, too dear to take per block. Inside the loop only the wall
    // clock (a few tens of nanoseconds) is read per block, and the output is scanned for
    // its peak on every 64th block and the last.
    double worstShare = 0.0;
    int64_t block = 0;
    const int64_t cpuStart = threadCpuNanoseconds();
    for (int64_t position = 0; position < totalFrames; ++block) {
        const auto frames = static_cast<int32_t>(std::min<int64_t>(workload.blockFrames, totalFrames - position));
        blockEvents.clear();
        schedule.takeBlock(position, frames, blockEvents);

        const int64_t wallStart = wallNanoseconds();
        instance->processEvents(blockEvents);
        const bool processed = instance->process(frames);
        const int64_t wallEnd = wallNanoseconds();
        if (!processed) {
            result.error = module.path() + " refused to process a block";
            return result;
        }

        const double blockSeconds = static_cast<double>(frames) / workload.sampleRateHz;
        worstShare = std::max(worstShare, static_cast<double>(wallEnd - wallStart) * 1e-9 / blockSeconds);
        position += frames;
        if (block % kPeakEveryBlocks == 0 || position >= totalFrames) {
            for (int32_t c = 0; c < instance->numOutputs(); ++c) result.peak = peakOf(instance->output(c), result.peak);
        }
    }
    const int64_t cpuNanoseconds = threadCpuNanoseconds() - cpuStart;
    instance->close();

    result.ok = true;
    result.frames = totalFrames;
    result.audioSeconds = static_cast<double>(totalFrames) / workload.sampleRateHz;
    result.cpuSeconds = static_cast<double>(cpuNanoseconds) * 1e-9;
    result.worstBlockShare = worstShare;
    return result;
}
