// Values outside 0..1 are stored as given but taken by the engine within 0..1, and a state that
// is not a finite number, forced into any part that carries it from frame to frame, is put
// back at the next segment instead of silencing the instance for good.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "support/PluginHarness.h"
#include "support/SignalMeasure.h"

namespace {

using testing_support::PluginHarness;
using testing_support::noteOnAt;

TEST(HeldValues, StoredAsGivenTakenWithinZeroToOneAndNonFiniteValuesIgnored) {
    PluginHarness plugin;
    // Index 9 has three positions, so 1000/3 stands for 1000 panel positions, which the engine
    // must hold as 3.
    plugin->setParameter(9, 1000.0f / 3.0f);  // dcosublevel 1000
    plugin->setParameter(15, -1e-40f);        // vcfreso
    plugin->setParameter(14, 1e30f);          // vcffreq
    plugin->setParameter(43, 1e6f / 127.0f);  // mastervolume 1e6
    // The NaN and the negative infinity are ignored: the stored values stay -1e-40 and 1e30 from
    // the calls above.
    plugin->setParameter(15, std::nanf(""));
    plugin->setParameter(14, -INFINITY);
    plugin.send({noteOnAt(0, 60)});
    // 200 blocks let the master volume approach its clamped target of 1 from below.
    for (int block = 0; block < 200; ++block) plugin.process(64);

    EXPECT_EQ(plugin->getParameter(9), 1000.0f / 3.0f);
    EXPECT_EQ(plugin->getParameter(15), -1e-40f);
    EXPECT_EQ(plugin->getParameter(14), 1e30f);
    EXPECT_EQ(plugin.engine().parameter(9), 3.0f);
    EXPECT_EQ(plugin.engine().voice(3).params[15], 0.0f);
    EXPECT_EQ(plugin.engine().parameter(14), 1.0f);
    EXPECT_LE(plugin.engine().masterVolume(), 1.0);
    EXPECT_GT(plugin.engine().masterVolume(), 0.999);
    // Out-of-range and non-finite input does not count as a healed state.
    EXPECT_EQ(plugin.engine().healedStateCount(), 0u);
}

struct Break {
    const char* part;
    // Writes non-finite values into one part of a running engine; `part` names that part in
    // failure messages.
    std::function<void(SynthEngine&)> apply;
};

TEST(SelfHealing, AStateThatIsNotANumberIsPutBackAndSoundReturnsWithinOneBlock) {
    const Break breaks[] = {
        {"filter", [](SynthEngine& e) { e.voice(0).vcf.vcf.band = NAN; }},
        {"bass boost", [](SynthEngine& e) { e.voice(0).highPass.bassBoostFilter.low = INFINITY; }},
        {"oscillator phase", [](SynthEngine& e) { e.voice(0).dco.phase1 = NAN; }},
        {"pulse width smoother", [](SynthEngine& e) { e.voice(0).dco.pwmSmoother.value = NAN; }},
        {"envelope", [](SynthEngine& e) { e.voice(0).envLevel = NAN; }},
        {"pitch", [](SynthEngine& e) { e.voice(0).frequency = NAN; e.voice(0).currentNote = -INFINITY; }},
        {"LFO", [](SynthEngine& e) { e.voice(0).lfoPhase = NAN; e.voice(0).lfo.lfoDelayRamp = NAN; }},
        {"gain", [](SynthEngine& e) { e.voice(0).ampSmoother.value = NAN; e.voice(0).outputDcTracker.value = NAN; }},
        {"chorus", [](SynthEngine& e) {
             Chorus& c = e.stereoChorus();
             c.phase = NAN;
             c.delayedLeft = NAN;
             c.lineLeft.fill(NAN);
         }},
        {"transfer smoothers", [](SynthEngine& e) {
             e.parameterSmoothers().vcaLevel.value = NAN;
             e.parameterSmoothers().pwm.value = INFINITY;
             e.parameterSmoothers().cutoff.offset = NAN;
         }},
        {"cutoff curve", [](SynthEngine& e) { e.cutoffCurveSmoother().value = NAN; }},
        {"master volume", [](SynthEngine& e) { e.masterVolumeSmoother().value = NAN; }},
    };
    // The same sound with and without the break, block by block.
    const auto start = [](PluginHarness& plugin) {
        // Each pair is a parameter index and its value, the same for the reference and for every
        // broken instance.
        for (auto [index, value] : {std::pair{6, 1.0f}, {11, 0.5f}, {12, 0.5f}, {13, 0.0f}, {15, 0.7f}, {21, 0.5f},
                                    {24, 1.0f}, {26, 0.5f}, {18, 0.3f}}) {
            plugin->setParameter(index, value);
        }
        plugin.send({noteOnAt(0, 60)});
        for (int block = 0; block < 40; ++block) plugin.process(512);  // the smoothers settle
    };
    // The reference is never broken; its first and fourth blocks after settling give the levels to
    // compare against.
    PluginHarness reference;
    start(reference);
    std::vector<double> levels;
    for (int block = 0; block < 4; ++block) {
        reference.process(512);
        levels.push_back(rms(reference.left));
    }
    for (const Break& b : breaks) {
        PluginHarness plugin;
        start(plugin);
        // The break goes in between blocks, so the next block is the first one to meet it.
        b.apply(plugin.engine());
        plugin.process(512);
        for (size_t i = 0; i < plugin.left.size(); ++i) {
            ASSERT_TRUE(std::isfinite(plugin.left[i]) && std::isfinite(plugin.right[i])) << b.part << " at " << i;
        }
        // Sound must come back within that first block, at no less than half the reference's
        // first-block level.
        EXPECT_GT(rms(plugin.left), levels[0] * 0.5) << b.part;
        // Each break counts as exactly one healed state, even where several fields are broken at
        // once.
        EXPECT_EQ(plugin.engine().healedStateCount(), 1u) << b.part;
        for (int block = 1; block < 4; ++block) plugin.process(512);
        // Three blocks later, the power relative to the reference's fourth block must be within 1
        // of 0 decibels.
        EXPECT_NEAR(decibels(rms(plugin.left) * rms(plugin.left) / (levels[3] * levels[3])), 0.0, 1.0) << b.part;
    }
}

}  // namespace
