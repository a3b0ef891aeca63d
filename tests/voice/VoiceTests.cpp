// Voice: pitch measured from the rendered signal, release times across sample rates, frame
// order and segment handling, and sweeps of every switch position and knob extreme for
// finite, bounded, normal output and state.
#include "voice/Voice.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VoiceRig.h"
#include "support/SignalChecks.h"
#include "support/SignalMeasure.h"

namespace {

constexpr double kNote57Hz = 219.998;  // 4 MHz / 18182

// Pitch of a started note over one second, after half a second to settle.
double pitchHz(VoiceRig& rig, int note) {
    rig.voice->startRetrigger(note, 100);
    rig.seconds(0.5);
    return zeroCrossingFrequencyHz(rig.seconds(1.0), rig.voice->sampleRate);
}

std::string rateName(const testing::TestParamInfo<double>& paramInfo) {
    return "At" + std::to_string(static_cast<int>(paramInfo.param)) + "Hz";
}

}  // namespace

TEST(VoicePitch, NotesPlayTheirClockDividedFrequencies) {
    VoiceRig a4;
    const double hz = pitchHz(a4.plain(), 69);
    EXPECT_NEAR(hz, 439.9956, 0.0005);  // 4 MHz / 9091, measurably not 440
    EXPECT_GT(std::fabs(hz - 440.0), 0.004);
    VoiceRig c4;
    EXPECT_NEAR(pitchHz(c4.plain(), 60), 261.626, 0.0005);
}

TEST(VoicePitch, RangeBenderAndEnvelopeMoveThePitchByTheirOctaves) {
    struct Case {
        const char* name;
        void (*setUp)(VoiceRig&);
        double octaves;
    };
    const Case cases[] = {
        {"range 0", [](VoiceRig& r) { r.set(param::dcorange, 0.0f); }, 1.0},
        {"range 2", [](VoiceRig& r) { r.set(param::dcorange, 2.0f); }, -1.0},
        {"range 3", [](VoiceRig& r) { r.set(param::dcorange, 3.0f); }, -2.0},
        {"bend up 12", [](VoiceRig& r) { r.voice->pitchBend = 1.0; }, 1.0},
        {"bend down 12", [](VoiceRig& r) { r.voice->pitchBend = 0.0; }, -1.0},
        {"bend up 7", [](VoiceRig& r) { r.set(param::benderrange, 7.0f).voice->pitchBend = 1.0; },
         7.0 / 12.0},
        {"bend range 0", [](VoiceRig& r) { r.set(param::benderrange, 0.0f).voice->pitchBend = 1.0; },
         0.0},
        {"envelope up", [](VoiceRig& r) { r.set(param::dcoenvdepth, 1.0f); }, 2.5},
        {"envelope down",
         [](VoiceRig& r) { r.set(param::dcoenvdepth, 1.0f).set(param::dcoenvmode, 1.0f); }, -2.5},
    };
    for (const Case& c : cases) {
        VoiceRig rig;
        rig.plain().set(param::envl1, 1.0f).set(param::envl2, 1.0f).set(param::envl3, 1.0f);
        c.setUp(rig);
        EXPECT_NEAR(std::log2(pitchHz(rig, 57) / kNote57Hz), c.octaves, 1e-4) << c.name;
    }
}

TEST(VoicePitch, LfoAndModWheelVibratoHaveTheirStatedDepths) {
    // retriglfo starts voice 0's LFO at its positive peak; at lforate 0 (59.7 s a period) it
    // stays near it: the mean over 0.1..0.3 s is 1 − 4 × rate × 0.2.
    const double lfoMean = 1.0 - 4.0 * lfoRateHz(0.0f) * 0.2;
    struct Case {
        float dcolfo, afterDepth;
        double octavesAtFullLfo;
    };
    for (const Case c : {Case{1.0f, 0.0f, 3.0 / 12.0}, Case{0.0f, 1.0f, 2.0 / 12.0},
                         Case{0.5f, 0.5f, 1.5 / 12.0 + 1.0 / 12.0}}) {
        VoiceRig rig;
        rig.plain().set(param::retriglfo, 1.0f).set(param::dcolfo, c.dcolfo);
        rig.set(param::dcoafterdepth, c.afterDepth).voice->modWheel = 1.0;
        rig.voice->startRetrigger(57, 100);
        rig.seconds(0.1);
        const double hz = zeroCrossingFrequencyHz(rig.seconds(0.2), 44100.0);
        EXPECT_NEAR(std::log2(hz / kNote57Hz), c.octavesAtFullLfo * lfoMean, 2e-3)
            << "dcolfo " << c.dcolfo << " dcoafterdepth " << c.afterDepth;
    }
}

TEST(VoicePitch, GlideTakesOneSampleAtTimeZeroAndLongerWithPortamento) {
    const double target = static_cast<float>(439.995605);
    for (const double time : {0.0, 64.0}) {
        VoiceRig rig;
        rig.voice->portamentoTime = time;
        rig.voice->startRetrigger(57, 100);
        rig.render(64);
        rig.voice->startGlide(69, 100, false);
        rig.render(1);
        EXPECT_EQ(std::fabs(rig.voice->frequency - target) < 1e-9, time == 0.0) << time;
        EXPECT_EQ(std::fabs(rig.voice->currentNote - 69.0) < 1e-9, time == 0.0) << time;
        rig.seconds(0.1);
        EXPECT_EQ(rig.voice->frequency < 430.0, time > 0.0) << "still gliding after 0.1 s";
        EXPECT_EQ(rig.voice->envStage, envstage::sustain);  // legato: the envelope runs on
        rig.seconds(3.0);
        EXPECT_NEAR(rig.voice->frequency, target, 1e-3);
    }
}

class VoiceRelease : public testing::TestWithParam<double> {};

TEST_P(VoiceRelease, GateModeVoiceFallsSilentAbout917SamplesAfterRelease) {
    VoiceRig rig(GetParam());
    rig.set(param::envt4, 1.0f);  // the longest release: gate mode ignores it
    rig.voice->startRetrigger(60, 100);
    rig.seconds(0.3);
    EXPECT_NEAR(rig.voice->smoothedAmplitude(), 1.0, 1e-6);
    rig.voice->release(60);
    rig.segmentFrames = 1;
    int frames = 0;
    for (; rig.voice->active && frames < 100000; ++frames) rig.render(1);
    EXPECT_NEAR(frames, 917, 1);
}

INSTANTIATE_TEST_SUITE_P(Rates, VoiceRelease,
                         testing::Values(44100.0, 48000.0, 96000.0, 192000.0), rateName);

TEST(VoiceFrame, EveryStageReadsTheEnvelopeLevelOfThePreviousFrame) {
    // Envelope-mode VCA, shortest attack: frame 1 is the start frame (level stays 0), frame 2
    // attacks, yet its VCA still sees 0; only frame 3 sees the first attack step.
    VoiceRig rig;
    rig.set(param::vcaenv, 0.0f).set(param::envl1, 1.0f).segmentFrames = 1;
    rig.voice->startRetrigger(60, 100);
    rig.render(2);
    const double firstStep = rig.voice->envLevel;
    EXPECT_GT(firstStep, 0.02);
    EXPECT_LT(std::fabs(rig.voice->smoothedAmplitude()), 1e-6);
    rig.render(1);
    EXPECT_NEAR(rig.voice->smoothedAmplitude(), 0.01 * firstStep, 1e-6);
}

TEST(VoiceFrame, ZeroFrameSegmentOnlyPreparesAndSegmentationKeepsTheSound) {
    VoiceRig rig;
    rig.voice->startRetrigger(60, 100);
    rig.render(300);
    const Voice before = *rig.voice;
    rig.voice->sampleRate = 96000.0;
    float left = 0.125f, right = -0.125f;
    rig.voice->render(&left, &right, 0);
    EXPECT_EQ(left, 0.125f);
    EXPECT_EQ(right, -0.125f);
    EXPECT_EQ(rig.voice->dco.phase1, before.dco.phase1);
    EXPECT_EQ(rig.voice->lfoPhase, before.lfoPhase);
    EXPECT_EQ(rig.voice->dco.noiseState, before.dco.noiseState);
    EXPECT_EQ(rig.voice->ampSmoother.value, before.ampSmoother.value);
    EXPECT_EQ(rig.voice->vcf.vcf.low, before.vcf.vcf.low);
    EXPECT_EQ(rig.voice->vcf.vcf.scale, 44100.0 / 96000.0);  // the preparation did run

    // With nothing changing between segments, their length must not change the sound.
    VoiceRig whole, split;
    for (VoiceRig* r : {&whole, &split}) {
        r->set(param::dcopwm, 0.6f).set(param::dcopulse, 3.0f).set(param::dcopwmrate, 0.7f);
        r->set(param::lforate, 0.8f).set(param::vcflfo, 0.5f).set(param::dcolfo, 0.3f);
        r->set(param::dcosub, 2.0f).set(param::dcosublevel, 2.0f).set(param::vcfreso, 0.7f);
        r->set(param::vcaenv, 0.0f).set(param::envl1, 1.0f).set(param::envt1, 0.3f);
        r->set(param::envl2, 0.5f).set(param::envl3, 0.4f).set(param::dcosaw, 3.0f);
        r->curve.assign(r->curve.size(), 0.7f);
        r->voice->startRetrigger(48, 100);
    }
    whole.segmentFrames = 4000;
    split.segmentFrames = 333;
    EXPECT_EQ(whole.render(4000), split.render(4000));

    // Before any note (voice 0 is rendered anyway) only the trackers' bias comes out.
    VoiceRig idle;
    for (const float s : idle.seconds(2.0)) ASSERT_LT(std::fabs(s), 1e-8);
}

TEST(VoiceTone, PwmLfoSweepsThePulseWidth) {
    // Pulse mode 3 at full pwm: the PWM LFO moves the width between 50 % and 1 %, so the
    // level of the DC-free pulse swings; without the LFO it holds still.
    const auto levelSwing = [](float pwmRate) {
        VoiceRig rig;
        rig.plain().set(param::dcosaw, 0.0f).set(param::dcopulse, 3.0f);
        rig.set(param::dcopwm, 1.0f).set(param::dcopwmrate, pwmRate);
        rig.voice->startRetrigger(45, 100);
        rig.seconds(1.0);  // the PWM smoother settles
        double lowest = 1e9, highest = 0.0;
        for (int window = 0; window < 40; ++window) {
            const double level = rms(rig.seconds(0.05));
            lowest = std::min(lowest, level);
            highest = std::max(highest, level);
        }
        return highest / lowest;
    };
    EXPECT_GT(levelSwing(0.5f), 2.0);   // 0.66 Hz: more than a full sweep in 2 s
    EXPECT_LT(levelSwing(0.0f), 1.25);  // only the windowing of a 1 % pulse
}

// --- Sweeps ----------------------------------------------------------------------------

namespace {

struct Setting {
    int index;
    float value;
};

constexpr int kKnobs[] = {
    param::dcolfo,   param::dcoenvdepth, param::dcoafterdepth, param::dcopwm,
    param::dcopwmrate, param::vcffreq,   param::vcfreso,       param::vcfenv,
    param::vcflfo,   param::vcfkeyfollow, param::vcfafterdepth, param::vcalevel,
    param::vcaafterdepth, param::lforate, param::lfodelay,     param::envt1,
    param::envl1,    param::envt2,       param::envl2,         param::envt3,
    param::envl3,    param::envt4,       param::envkeyfollow,  param::filterFm,
    param::aftertouchenabled, param::retrigdco, param::retriglfo};

// Every switch with its number of positions.
constexpr std::pair<int, int> kSwitches[] = {
    {param::dcorange, 4}, {param::benderrange, 13}, {param::dcopulse, 4},
    {param::dcosaw, 6},   {param::dcosub, 6},       {param::dcosublevel, 4},
    {param::dconoiselevel, 4}, {param::dcoenvmode, 4}, {param::vcfhpf, 4},
    {param::vcfenvmode, 4}, {param::vcaenv, 4}};

// A high note, a glide with envelope restart down to a low one and its release, with the
// settings changed from the default patch and every controller (bend, wheel, aftertouch,
// portamento) at `controllers`: every sample finite, within ±8 and not subnormal, and the
// VCF's two saturated states within the ±1 of their tanh after every segment.
testing::AssertionResult rendersCleanly(const std::vector<Setting>& settings, double rate,
                                        double controllers) {
    VoiceRig rig(rate);
    rig.segmentFrames = 64;
    for (const Setting& s : settings) rig.set(s.index, s.value);
    Voice& v = *rig.voice;
    v.pitchBend = v.modWheel = v.aftertouch = controllers;
    v.portamentoTime = 127.0 * controllers;
    for (int part = 0; part < 3 * 40; ++part) {
        if (part == 0) v.startRetrigger(84, 127);
        if (part == 40) v.startGlide(36, 64, true);
        if (part == 80) v.release(36);
        const std::vector<float> out = rig.seconds(0.0025);
        if (out.empty()) return testing::AssertionFailure() << "left and right differ";
        testing::AssertionResult clean = finiteBoundedNormal(out, 8.0);
        if (!clean) return clean << " in part " << part;
        const SvfState& f = v.vcf.vcf;
        if (std::max(std::fabs(f.low), std::fabs(f.band)) > 1.0) {
            return testing::AssertionFailure() << "VCF state beyond ±1 in part " << part;
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace

class VoiceSweep : public testing::TestWithParam<double> {};

TEST_P(VoiceSweep, EverySwitchPositionAndKnobExtremeRendersCleanly) {
    const double rate = GetParam();
    for (const auto& [index, positions] : kSwitches) {
        for (int p = 0; p < positions; ++p) {
            EXPECT_TRUE(rendersCleanly({{index, static_cast<float>(p)}}, rate, 0.5))
                << "switch " << index << " at " << p;
        }
    }
    for (const int k : kKnobs) {
        for (const float v : {0.0f, 1.0f}) {
            EXPECT_TRUE(rendersCleanly({{k, v}}, rate, v)) << "knob " << k << " at " << v;
        }
    }
    // All knobs at one extreme with the wave, sub and high-pass switches in combination (at
    // 44.1 kHz every combination, elsewhere a sample of them).
    const int step = rate == 44100.0 ? 1 : 5;
    for (const float knobs : {0.0f, 1.0f}) {
        for (int combo = 0; combo < 6 * 4 * 4; combo += step) {
            const int saw = combo % 6, pulse = combo / 6 % 4, hpfMode = combo / 24;
            std::vector<Setting> s = {{param::dcosaw, float(saw)}, {param::dcopulse, float(pulse)},
                                      {param::vcfhpf, float(hpfMode)},
                                      {param::dcosub, float((saw + pulse) % 6)},
                                      {param::dcosublevel, 3.0f}, {param::dconoiselevel, 3.0f}};
            for (const int k : kKnobs) s.push_back({k, knobs});
            EXPECT_TRUE(rendersCleanly(s, rate, knobs)) << "knobs " << knobs << " combination "
                                                        << saw << pulse << hpfMode;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, VoiceSweep, testing::Values(44100.0, 48000.0, 96000.0, 192000.0),
                         rateName);

TEST(VoiceDenormals, LongReleaseIntoSilenceLeavesNoStateSubnormal) {
    for (const float hpfMode : {0.0f, 2.0f}) {
        VoiceRig rig;
        rig.set(param::vcaenv, 0.0f).set(param::envl1, 1.0f).set(param::envl2, 1.0f);
        rig.set(param::envl3, 1.0f).set(param::envt4, 0.7f).set(param::vcfhpf, hpfMode);
        rig.set(param::dcosublevel, 1.0f);
        rig.voice->startRetrigger(45, 100);
        rig.seconds(0.5);
        rig.voice->release(45);
        // A minute of frames: the voice dies away and goes on being rendered, as voice 0 is.
        for (int second = 0; second < 60; ++second) {
            ASSERT_TRUE(finiteBoundedNormal(rig.seconds(1.0), 1.0)) << "second " << second;
            const Voice& v = *rig.voice;
            const double state[] = {
                v.frequency, v.currentNote, v.envLevel, v.lfoPhase, v.lfo.lfoDelayRamp,
                v.lfo.pwmLfoPhase, v.dco.phase1, v.dco.phase2, v.dco.phaseHalf,
                v.dco.phaseQuarter, v.dco.pwmSmoother.value, v.dco.sawDcTracker.value,
                v.highPass.bassBoostFilter.low, v.highPass.bassBoostFilter.band,
                v.highPass.bassBoostFilter.high, v.highPass.hpfState.value,
                v.highPass.preFilterDcTracker.value, v.vcf.vcf.low, v.vcf.vcf.band,
                v.vcf.vcf.high, v.vcf.cutoffSmoother.value, v.ampSmoother.value,
                v.outputDcTracker.value};
            for (size_t i = 0; i < std::size(state); ++i) {
                ASSERT_FALSE(isSubnormal(state[i])) << "field " << i << " after " << second;
            }
        }
        EXPECT_FALSE(rig.voice->active);
        EXPECT_EQ(rig.voice->envLevel, 0.0f);
    }
}
