// Every lane path renders exactly what the scalar voice renders: the same plug-in driven the
// same way, once with the scalar path forced and once with each lane path the processor has,
// block for block bit for bit, with 1, 3, 4, 5 and 16 voices starting and dying inside
// blocks, across the switch positions and modulations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "params/ParamIndex.h"
#include "params/ParamTable.h"
#include "support/PluginHarness.h"

namespace {

using testing_support::PluginHarness;
using testing_support::controllerAt;
using testing_support::noteOffAt;
using testing_support::noteOnAt;
using testing_support::pitchBendAt;

struct Scenario {
    std::string name;
    std::vector<std::pair<int, int>> switches;   // parameter, panel position
    std::vector<std::pair<int, float>> knobs;    // parameter, 0..1
    float sampleRate = 44100.0f;
    bool controllers = false;                    // wheel, bend and aftertouch moving
};

const ParamInfo& rowOf(int index) {
    for (const ParamInfo& row : ParamTable) {
        if (row.index == index) return row;
    }
    throw std::runtime_error("no row");
}

std::vector<Scenario> scenarios() {
    using namespace param;
    return {
        {"init", {}, {}},
        {"heavy", {{dcosaw, 3}, {dcopulse, 3}, {dcosub, 3}, {dcosublevel, 3}, {dconoiselevel, 1}, {chorusenabled, 1}},
         {{dcopwm, 0.5f}, {dcopwmrate, 0.5f}, {vcffreq, 0.55f}, {vcfreso, 0.8f}, {dcoenvdepth, 0.3f},
          {vcfenv, 0.6f}, {dcolfo, 0.2f}, {vcflfo, 0.4f}, {lforate, 0.75f}, {envt1, 0.3f}, {envl1, 1.0f},
          {envt2, 0.4f}, {envl2, 0.7f}, {envl3, 0.6f}, {envt4, 0.1f}}},
        {"boost", {{dcosaw, 1}, {dcopulse, 1}, {dcosub, 0}, {dcosublevel, 2}, {vcfhpf, 0}, {vcaenv, 1}},
         {{vcfreso, 1.0f}, {envt4, 0.0f}}},
        {"modes2", {{dcosaw, 2}, {dcopulse, 2}, {dcosub, 2}, {dcosublevel, 1}, {vcfhpf, 2}, {dcoenvmode, 1},
                    {vcfenvmode, 1}, {vcaenv, 2}, {retrigdco, 1}},
         {{dcoenvdepth, 1.0f}, {vcfenv, 1.0f}, {envl1, 0.5f}, {envl2, 0.6f}, {envt4, 0.0f}}},
        {"aftertouch", {{dcosaw, 4}, {dcosub, 1}, {dcosublevel, 3}, {vcfhpf, 3}, {dcoenvmode, 2}, {vcfenvmode, 3},
                        {vcaenv, 3}, {aftertouchenabled, 1}, {dcorange, 0}},
         {{dcoafterdepth, 1.0f}, {vcfafterdepth, 1.0f}, {vcaafterdepth, 1.0f}, {vcfkeyfollow, 1.0f},
          {envkeyfollow, 1.0f}, {lfodelay, 0.0f}},
         44100.0f, true},
        {"wheel", {{dcosaw, 5}, {dcosub, 4}, {dcosublevel, 3}, {dcoenvmode, 3}, {vcfenvmode, 2}, {retriglfo, 1}},
         {{dcoafterdepth, 1.0f}, {vcaafterdepth, 1.0f}, {vcfafterdepth, 0.5f}, {lforate, 1.0f}, {benderrange, 1.0f}},
         48000.0f, true},
        {"glide", {{dcosub, 5}, {dcosublevel, 3}, {portamode, 1}, {dcorange, 3}},
         {{portatime, 0.3f}, {vcffreq, 0.2f}, {envt1, 0.0f}, {envt3, 1.0f}}},
        {"96k", {{dcosaw, 3}, {dcopulse, 3}, {vcfhpf, 0}, {vcaenv, 1}}, {{dcopwm, 1.0f}, {vcffreq, 1.0f}}, 96000.0f},
    };
}

// Plays `voices` notes starting at different frames of the first block, releases the later
// half inside a block (fast release: they die within the next blocks), then starts one more.
// Returns every block's two channels, one after the other.
std::vector<float> play(VoicePath path, const Scenario& s, int voices, int64_t& laneSegments) {
    PluginHarness plugin(s.sampleRate);
    EXPECT_TRUE(plugin.engine().useVoicePath(path));
    for (auto [index, position] : s.switches) plugin->setParameter(index, toNormalised(rowOf(index), position));
    for (auto [index, value] : s.knobs) plugin->setParameter(index, value);
    if (voices == 1) plugin->setParameter(param::monopoly, 0.0f);

    std::vector<float> all;
    const auto block = [&](std::vector<testing_support::TestMidi> events) {
        plugin.send(events);
        plugin.process(512);
        all.insert(all.end(), plugin.left.begin(), plugin.left.end());
        all.insert(all.end(), plugin.right.begin(), plugin.right.end());
    };
    std::vector<testing_support::TestMidi> starts;
    for (int k = 0; k < voices; ++k) starts.push_back(noteOnAt((k * 37) % 500, 40 + 3 * k, 60 + 4 * k));
    if (s.controllers) {
        starts.push_back(controllerAt(100, 1, 127));
        starts.push_back(pitchBendAt(200, 12000));
        starts.push_back({300, 0xD0, 90, 0});
    }
    block(starts);
    block({});
    std::vector<testing_support::TestMidi> releases;
    for (int k = voices / 2; k < voices; ++k) releases.push_back(noteOffAt(50 + 29 * k, 40 + 3 * k));
    block(releases);
    for (int b = 0; b < 3; ++b) block({});
    block({noteOnAt(211, 100, 127)});
    for (int b = 0; b < 2; ++b) block({});
    laneSegments = plugin.engine().laneSegmentCount();
    return all;
}

TEST(VoiceLanes, EveryLanePathRendersTheScalarVoicesBitForBit) {
    for (VoicePath path : {VoicePath::sse2, VoicePath::avx2, VoicePath::avx512}) {
        if (!processorHas(path)) {
            std::printf("this processor has no %s: not tested\n", std::string(voicePathName(path)).c_str());
            continue;
        }
        for (const Scenario& s : scenarios()) {
            for (int voices : {1, 3, 4, 5, 16}) {
                int64_t scalarLaneSegments = 0;
                int64_t laneSegments = 0;
                const std::vector<float> reference = play(VoicePath::scalar, s, voices, scalarLaneSegments);
                const std::vector<float> lanes = play(path, s, voices, laneSegments);
                ASSERT_EQ(reference.size(), lanes.size());
                EXPECT_EQ(std::memcmp(reference.data(), lanes.data(), reference.size() * sizeof(float)), 0)
                    << voicePathName(path) << ", " << s.name << ", " << voices << " voices";
                EXPECT_EQ(scalarLaneSegments, 0);
                // One voice renders on its own; more render in lanes.
                if (voices > 1) {
                    EXPECT_GT(laneSegments, 0) << voicePathName(path) << ", " << s.name;
                }
            }
        }
    }
}

}  // namespace
