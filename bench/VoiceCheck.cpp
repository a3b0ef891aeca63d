// The held-voices check; see VoiceCheck.h.
#include "VoiceCheck.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "host/BlockRenderer.h"
#include "host/VstInstance.h"

namespace {

constexpr double kRate = 44100.0;
constexpr int32_t kBlock = 512;
constexpr int64_t kReleaseFrame = 22050;   // the other notes are let go after 0.5 s
constexpr int64_t kMeasureFrom = 44100;    // 0.5 s later, when short releases are over
constexpr int64_t kTotalFrames = 66150;
// A note counts as sounding when it is this far above the all-released level.
constexpr double kAudibleOverSilence = 10.0;
constexpr double kAudibleFloor = 1e-4;

// RMS of the left output from kMeasureFrom on, with `keptIndex` (or none, -1) still held.
bool rmsWithOneKept(VstModule& module, const std::vector<int>& keys, int keptIndex, double& rms, std::string& error) {
    HostOptions options;
    options.sampleRateHz = kRate;
    options.blockSizeFrames = kBlock;
    std::unique_ptr<VstInstance> instance = module.instantiate(error, options);
    if (!instance) return false;
    instance->open();
    instance->setSampleRate(kRate);
    instance->setBlockSize(kBlock);
    instance->resume();

    std::vector<TimedMidiEvent> events;
    for (int key : keys) events.push_back({0, noteOnBytes(0, key, 100)});
    for (size_t i = 0; i < keys.size(); ++i) {
        if (static_cast<int>(i) != keptIndex) events.push_back({kReleaseFrame, noteOffBytes(0, keys[i])});
    }
    EventSchedule schedule(std::move(events));
    const std::vector<std::vector<float>> out = renderAll(*instance, schedule, kTotalFrames);
    instance->close();
    if (out.empty()) {
        error = module.path() + " refused to process a block";
        return false;
    }
    double sum = 0.0;
    for (int64_t f = kMeasureFrom; f < kTotalFrames; ++f) {
        const double s = out[0][static_cast<size_t>(f)];
        sum += s * s;
    }
    rms = std::sqrt(sum / static_cast<double>(kTotalFrames - kMeasureFrom));
    return true;
}

}  // namespace

VoiceCheckResult checkHeldVoices(VstModule& module, const std::vector<int>& keys) {
    VoiceCheckResult result;
    result.notes = static_cast<int>(keys.size());
    if (!rmsWithOneKept(module, keys, -1, result.silentRms, result.error)) return result;
    const double audible = std::max(kAudibleFloor, kAudibleOverSilence * result.silentRms);
    for (size_t i = 0; i < keys.size(); ++i) {
        double rms = 0.0;
        if (!rmsWithOneKept(module, keys, static_cast<int>(i), rms, result.error)) return result;
        if (rms > audible) {
            ++result.sounding;
        } else {
            result.droppedKeys.push_back(keys[i]);
        }
    }
    result.ok = true;
    return result;
}
