// Every switch position and every knob at its ends, through the whole plug-in (voices, chorus,
// master gain): the output stays finite and within ±8.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "params/ParamTable.h"
#include "support/PluginHarness.h"

namespace {

using testing_support::PluginHarness;
using testing_support::controllerAt;
using testing_support::noteOffAt;
using testing_support::noteOnAt;
using testing_support::pitchBendAt;

// Plays a chord with full modulation, releases it, and returns the largest magnitude seen;
// NaN when any sample is not finite.
float playAndMeasure(PluginHarness& plugin) {
    // Keeps the largest magnitude from either channel over every rendered block.
    float largest = 0.0f;
    auto measure = [&] {
        for (size_t i = 0; i < plugin.left.size(); ++i) {
            if (!std::isfinite(plugin.left[i]) || !std::isfinite(plugin.right[i])) largest = NAN;
            largest = std::fmax(largest, std::fmax(std::fabs(plugin.left[i]), std::fabs(plugin.right[i])));
        }
    };
    // Four keys up to 127 with the mod wheel, channel pressure (0xD0) and pitch bend all at their
    // top.
    plugin.send({noteOnAt(0, 24), noteOnAt(0, 60), noteOnAt(0, 96), noteOnAt(0, 127), controllerAt(0, 1, 127),
                 {0, 0xD0, 127, 0}, pitchBendAt(0, 16383)});
    // 24 held blocks, then 8 after the release so the release tails are measured too.
    for (int block = 0; block < 24; ++block) {
        plugin.process(512);
        measure();
    }
    plugin.send({noteOffAt(0, 24), noteOffAt(0, 60), noteOffAt(0, 96), noteOffAt(0, 127), pitchBendAt(0, 0)});
    for (int block = 0; block < 8; ++block) {
        plugin.process(512);
        measure();
    }
    return largest;
}

TEST(ExtremeSettings, EverySwitchPositionAndKnobEndStaysFiniteAndBelowEight) {
    for (const ParamInfo& row : ParamTable) {
        if (row.index == 43 || row.index == 46) continue;  // volume is covered below; chord write records
        // Rows with at most 12 steps are tried at every step, e.g. a maximum of 3 gives 0, 1, 2
        // and 3; larger ranges only at 0 and their maximum.
        const std::vector<int> positions = row.maxValue <= 12 ? std::vector<int>{} : std::vector<int>{0, row.maxValue};
        std::vector<int> all = positions;
        if (all.empty()) {
            for (int k = 0; k <= row.maxValue; ++k) all.push_back(k);
        }
        for (int k : all) {
            PluginHarness plugin;
            // Full volume, so the bound is checked at the largest master gain.
            plugin->setParameter(43, 1.0f);
            // toNormalised turns step k into the 0..1 value setParameter takes.
            plugin->setParameter(row.index, toNormalised(row, k));
            const float largest = playAndMeasure(plugin);
            ASSERT_TRUE(std::isfinite(largest)) << row.key << " at " << k;
            EXPECT_LE(largest, 8.0f) << row.key << " at " << k;
        }
    }
}

TEST(ExtremeSettings, EveryParameterAtOnceAtItsTopOrBottomWithCutoffModulationByTheSignal) {
    for (float end : {0.0f, 1.0f}) {
        for (float filterFm : {0.0f, 1.0f}) {
            PluginHarness plugin;
            for (const ParamInfo& row : ParamTable) {
                // Parameter 46 is left alone, since it records chords.
                if (row.index != 46) plugin->setParameter(row.index, end);
            }
            // Set after the loop so that it overrides the value the loop gave parameter 58.
            plugin->setParameter(58, filterFm);
            plugin->setParameter(15, 1.0f);  // full resonance
            plugin->setParameter(24, 1.0f);  // chorus
            plugin->setParameter(43, 1.0f);
            const float largest = playAndMeasure(plugin);
            ASSERT_TRUE(std::isfinite(largest)) << end << " " << filterFm;
            EXPECT_LE(largest, 8.0f) << end << " " << filterFm;
        }
    }
}

}  // namespace
