// The voice's segment preparation, its per-frame signal chain and its note starts.
// Audio thread.
#include "voice/Voice.h"

#include <algorithm>
#include <cassert>

#include "voice/tables/EnvTimeTable.h"
#include "voice/tables/NoteFrequencyTable.h"
#include "voice/tables/WaveTables.h"

Voice::Voice() : Voice(waveTables(), envTimeTable()) {}

Voice::Voice(const WaveTables& waveTableSets, const std::array<double, 128>& envTimeTable)
    : waves(&waveTableSets), envTimes(&envTimeTable) {
    params[param::vcfreso] = 0.5f;
}

Voice::SegmentValues Voice::prepareSegment() noexcept {
    // The VCF follows the sample rate every segment; the bass-boost filter keeps scale 1.
    vcf.vcf.sampleRate = sampleRate;
    vcf.vcf.scale = 44100.0 / sampleRate;

    const bool aftertouchEnabled = params[param::aftertouchenabled] > 0.0f;
    SegmentValues seg;
    seg.envelope = prepareEnvelope(*envTimes, params, currentNote, sampleRate);
    seg.lfo = prepareLfo(*envTimes, params[param::lforate], params[param::lfodelay],
                         params[param::dcopwmrate], sampleRate);
    seg.dco = prepareDco(params, pitchBend, modWheel, aftertouch, portamentoTime, sampleRate);
    seg.highPass = prepareHighPass(switchPosition(params[param::vcfhpf]), params[param::vcalevel],
                                   sampleRate, highPass.bassBoostFilter.scale);
    seg.vcf = prepareVcf(params, currentNote, aftertouch, modWheel);
    seg.vca = prepareVca(aftertouchEnabled, params[param::vcaafterdepth], aftertouch, modWheel);
    return seg;
}

// One frame is rendered in two parts. The control part (steps 1 to 7 and the gain smoothing
// of step 11, the envelope's advance, step 12, and the offset's flip, step 14) never reads
// the audio path, so a whole chunk of frames runs it first; the audio part (steps 8 to 11 and
// 13) then runs over the chunk with what the first part left for each frame. Every value is
// computed as in the single loop, from the same inputs in the same order, only independent
// work is moved apart; the oscillators then keep the processor busy while the filters wait
// on their previous frame.

// What the control part of a frame hands to its audio part.
struct Voice::FrameControl {
    float oscillator;  // step 7's mix
    double lfo;        // step 2's LFO output
    double envVcf;     // step 10's envelope term, from the level before step 12
    double gain;       // step 11's smoothed gain
};

// Steps 1 to 7, the gain smoothing and deactivation test of step 11, steps 12 and 14. The
// envelope terms read the level of the previous frame, because the envelope advances only
// after the VCA.
inline Voice::FrameControl Voice::controlFrame(const SegmentValues& seg) noexcept {
    FrameControl c;
    const float pwmSmoothed = pwmFrame(dco, seg.dco.dcopwm);                     // 1
    c.lfo = lfoFrame(lfo, lfoPhase, seg.lfo);                                    // 2
    const double envDco = seg.envelope.dcoTerm(envLevel, velocity);              // 3
    if (gliding) {                                                               // 4
        glideFrame(frequency, targetFrequency, currentNote, targetNote,
                   seg.dco.glideCoefficient, denormalOffset);
    }
    setPitch(dco, pitchOctaves(seg.dco, envDco, c.lfo), frequency, sampleRate);  // 5
    const double pwm = shapePwm(seg.dco, pwmSmoothed, triangle(lfo.pwmLfoPhase));  // 6
    c.oscillator = oscillatorFrame(dco, seg.dco, *waves, pwm);                    // 7
    advancePwmLfo(lfo, seg.lfo);
    c.envVcf = seg.envelope.vcfTerm(envLevel, velocity);                          // 10
    const double envVca = seg.envelope.vcaTerm(envLevel, velocity, gate);         // 11
    c.gain = seg.vca.smoothGain(ampSmoother, envVca, c.lfo);
    if (c.gain < kSilentGain && envStage >= envstage::sustain && gate == 0.0) {
        active = false;  // the segment still renders to its end; the engine skips it after
    }
    seg.envelope.advance(envStage, envLevel, denormalOffset);                     // 12
    denormalOffset = -denormalOffset;                                             // 14
    return c;
}

// Steps 8 to 11 and 13 of a frame whose control part has run.
inline float Voice::audioFrame(const SegmentValues& seg, const FrameControl& c,
                               float curveValue) noexcept {
    float x = highPassFrame(highPass, seg.highPass, c.oscillator);                // 8
    x = preFilterFrame(highPass, seg.highPass, x);                                // 9
    const double cutoff = cutoffTarget(seg.vcf, curveValue, x, c.envVcf, c.lfo);  // 10
    float y = filterFrame(vcf, seg.vcf, cutoff, x);
    y = applyGain(c.gain, y);                                                     // 11
    return outputSample(outputDcTracker, y);                                      // 13
}

// Flattened: both parts of the chain are inlined into their loops.
__attribute__((flatten)) void Voice::render(float* left, float* right, int32_t frames) noexcept {
    const SegmentValues seg = prepareSegment();
    assert(frames <= 0 || cutoffCurve != nullptr);
    FrameControl control[kChunkFrames];
    for (int32_t start = 0; start < frames; start += kChunkFrames) {
        const int32_t count = std::min(kChunkFrames, frames - start);
        for (int32_t i = 0; i < count; ++i) control[i] = controlFrame(seg);
        for (int32_t i = 0; i < count; ++i) {
            const float o = audioFrame(seg, control[i], cutoffCurve[start + i]);
            left[start + i] += o;  // voices are mono; the chorus makes the stereo image
            right[start + i] += o;
        }
    }
}

void Voice::startRetrigger(int32_t note, int32_t velocityValue) noexcept {
    frequency = static_cast<float>(noteFrequency(note));
    gate = 1.0;
    gliding = false;
    envStage = envstage::start;
    noteNumber = note;
    velocity = velocityValue / 127.0;
    currentNote = note;
    targetNote = note;
    lfo.lfoDelayRamp = 0.0;
    if (params[param::retrigdco] > 0.0f) {
        dco.phase1 = 0.0;
        dco.phase2 = 0.0;
        dco.phaseHalf = 0.0;
        dco.phaseQuarter = 0.0;
    }
    active = true;
    gateFlag = true;
    if (params[param::retriglfo] > 0.0f) {
        // The positive peak. Only voice 0 keeps it: the others take voice 0's phase.
        lfoPhase = 0.25;
        lfo.pwmLfoPhase = 0.25;
    }
}

void Voice::startGlide(int32_t note, int32_t velocityValue, bool restartEnvelope) noexcept {
    targetFrequency = static_cast<float>(noteFrequency(note));
    gliding = true;
    active = true;
    noteNumber = note;
    targetNote = note;
    velocity = velocityValue / 127.0;
    // frequency and currentNote are left to glide.
    if (restartEnvelope) {
        envStage = envstage::start;
        lfo.lfoDelayRamp = 0.0;
        gate = 1.0;
    }
}

void Voice::release(int32_t note) noexcept {
    (void)note;  // the engine has already chosen the voice by its note number
    envStage = envstage::release;
    gate = 0.0;
}

void Voice::reset() noexcept {
    active = false;
    gateFlag = false;
    gliding = false;
    lfoPhase = 0.0;
    envStage = envstage::idle;
    envLevel = 0.0f;
    gate = 0.0;
    ampSmoother.value = 0.0;
}
