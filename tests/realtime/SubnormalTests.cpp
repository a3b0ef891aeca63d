// No state of the engine, its voices or its chorus ever becomes a subnormal number while a
// long release tail dies away into silence, the silence gate closes and the engine idles:
// the alternating offsets keep every decaying state away from the subnormal range.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "RealtimeDriver.h"
#include "StateScan.h"
#include "params/ParamIndex.h"

namespace {

using testing_support::noteOffAt;
using testing_support::noteOnAt;
using testing_support::TestMidi;

constexpr int32_t kBlock = 512;
constexpr double kHeldSeconds = 1.0;
constexpr double kTailSeconds = 60.0;

// A slow release through a resonant filter into the chorus: the longest-decaying states
// the patch can have, with nothing (no noise, no LFO) to keep them busy once it is over.
void applyLongTailPatch(VelmVST2& plugin) {
    const std::pair<int, float> values[] = {
        {param::dcosaw, 1.0f / 5.0f},  {param::dcopulse, 1.0f / 3.0f}, {param::dcosub, 0.0f},
        {param::dcosublevel, 1.0f / 3.0f}, {param::dconoiselevel, 0.0f}, {param::vcffreq, 0.7f},
        {param::vcfreso, 0.95f},       {param::vcaenv, 0.0f},           {param::envt1, 0.1f},
        {param::envl1, 1.0f},          {param::envt2, 0.2f},            {param::envl2, 0.9f},
        {param::envt3, 0.3f},          {param::envl3, 0.8f},            {param::envt4, 0.75f},
        {param::chorusenabled, 1.0f},  {param::chorusrate, 0.3f},
    };
    for (const auto& [index, value] : values) plugin.setParameter(index, value);
}

TEST(StateScan, NamesTheFirstSubnormalField) {
    RealtimeDriver driver;
    StateScan scan;
    scan.scanEngine(driver.engine(), "the start");
    ASSERT_TRUE(scan.clean()) << scan.firstFind();
    driver.engine().voice(3).ampSmoother.value = 4e-320;
    driver.engine().voice(5).envLevel = 1e-40f;
    scan.scanEngine(driver.engine(), "the test");
    EXPECT_EQ(scan.finds(), 2u);
    EXPECT_THAT(scan.firstFind(), testing::StartsWith("voice 3 ampSmoother.value = "));
    EXPECT_THAT(scan.firstFind(), testing::EndsWith(" at the test"));
}

class ReleaseTail : public testing::TestWithParam<float> {};

TEST_P(ReleaseTail, LeavesNoStateSubnormal) {
    const float rate = GetParam();
    RealtimeDriver driver(rate);
    applyLongTailPatch(driver.plugin());

    std::vector<TestMidi> on;
    std::vector<TestMidi> off;
    for (int k = 0; k < 16; ++k) {
        on.push_back(noteOnAt(0, 36 + 3 * k, 127));
        off.push_back(noteOffAt(0, 36 + 3 * k));
    }
    PreparedBlock notesOn(on);
    PreparedBlock notesOff(off);
    PreparedBlock nothing({});

    StateScan scan;
    const auto heldBlocks = static_cast<int64_t>(kHeldSeconds * rate / kBlock);
    const auto tailBlocks = static_cast<int64_t>(kTailSeconds * rate / kBlock);
    float lastSecondPeak = 0.0f;
    for (int64_t b = 0; b < heldBlocks + tailBlocks; ++b) {
        PreparedBlock& events = b == 0 ? notesOn : (b == heldBlocks ? notesOff : nothing);
        driver.play(events, kBlock);
        const std::string where = "block " + std::to_string(b);
        scan.scanEngine(driver.engine(), where, b % 64 == 0);
        scan.scanCutoffCurve(driver.engine(), kBlock, where);
        scan.scanSamples(driver.left(), "left output", where);
        scan.scanSamples(driver.right(), "right output", where);
        if (b >= heldBlocks + tailBlocks - static_cast<int64_t>(rate / kBlock)) {
            for (float s : driver.left()) lastSecondPeak = std::max(lastSecondPeak, std::fabs(s));
        }
    }
    EXPECT_TRUE(scan.clean()) << scan.finds() << " subnormal values; the first: " << scan.firstFind();
    EXPECT_GT(scan.fieldsChecked(), 1000000u);
    // The tail did die away: the last second is silent and the silence gate has closed.
    EXPECT_LT(lastSecondPeak, 1e-6f);
    EXPECT_GT(driver.engine().idleFrameCount(), static_cast<int32_t>(2.0f * rate));
    for (int k = 0; k < SynthEngine::kNumVoices; ++k) EXPECT_FALSE(driver.engine().voice(k).active) << "voice " << k;
}

std::string rateName(const testing::TestParamInfo<float>& rate) {
    return "At" + std::to_string(static_cast<int>(rate.param)) + "Hz";
}

INSTANTIATE_TEST_SUITE_P(Rates, ReleaseTail, testing::Values(44100.0f, 192000.0f), rateName);

}  // namespace
