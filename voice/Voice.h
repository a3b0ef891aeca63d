// One of the 16 monophonic voices of the engine: DCO, high-pass stage, VCF, VCA, envelope
// and LFOs, rendered sample by sample. Owned by value by the engine; every call runs on the
// audio thread.
#pragma once

#include <array>
#include <cstdint>

#include "voice/Dco.h"
#include "voice/Envelope.h"
#include "voice/HighPassStage.h"
#include "voice/Lfo.h"
#include "params/ParamIndex.h"
#include "voice/Vca.h"
#include "voice/Vcf.h"

struct Voice {
    // Written by the engine before every segment.
    double sampleRate = 44100.0;
    float params[param::kCopySize] = {};  // parameter copy; switches as whole numbers
    double pitchBend = 0.0;               // 0..1, centre 0.5
    double modWheel = 0.0;                // 0..1
    double aftertouch = 0.0;              // 0..1
    double portamentoTime = 0.0;          // 0..127
    const float* cutoffCurve = nullptr;   // per-frame smoothed vcffreq, owned by the engine

    // Note state.
    double frequency = 110.0;        // Hz, current DCO base frequency
    double targetFrequency = 110.0;  // Hz, what a glide moves `frequency` toward
    double currentNote = 32.0;       // follows targetNote like frequency follows targetFrequency
    double targetNote = 32.0;
    double noteNumber = 32.0;        // the engine finds a released key's voice by it
    double velocity = 0.0;           // 0..1
    bool gliding = false;
    bool active = false;             // cleared by the voice itself once it has died away
    bool gateFlag = false;           // set by a retriggered start; maintained by the engine
    bool releasePending = false;     // key released under the sustain pedal
    double gate = 0.0;               // 1 while the key is held

    // Envelope.
    int32_t envStage = envstage::idle;
    float envLevel = 0.0f;

    // Main LFO phase; the engine hands every voice the phase of voice 0 before it renders.
    double lfoPhase = 0.0;

    // ±1e-14, flipped after every frame; added to the glide targets and the envelope's
    // sustain and release targets so that they never settle into subnormals.
    double denormalOffset = 1e-14;

    // Signal-chain state; all of it persists across notes unless a start says otherwise.
    Dco dco;
    Lfo lfo;
    HighPassStage highPass;
    Vcf vcf;
    DcTracker ampSmoother;      // the VCA gain; voice stealing compares it
    DcTracker outputDcTracker;  // DC removal at the voice output

    // Constant tables shared read-only by every voice.
    const WaveTables* waves;
    const std::array<double, 128>* envTimes;

    // Uses the process-wide tables (built on the first call, before any audio).
    Voice();
    Voice(const WaveTables& waveTableSets, const std::array<double, 128>& envTimeTable);

    // Adds `frames` frames of this voice's mono output into both buffers.
    void render(float* left, float* right, int32_t frames) noexcept;

    // A new note that jumps to its pitch.
    void startRetrigger(int32_t note, int32_t velocity) noexcept;
    // A new note reached by gliding; restarts the envelope only when asked.
    void startGlide(int32_t note, int32_t velocity, bool restartEnvelope) noexcept;
    // Key released.
    void release(int32_t note) noexcept;
    // The per-voice part of the engine's reset. Filter states, oscillator phases, DC trackers,
    // the noise generator and the smoothed cutoff and pulse width are kept on purpose.
    void reset() noexcept;

    double smoothedAmplitude() const noexcept { return ampSmoother.value; }

    // Everything that depends only on parameters, controllers, sample rate and the note at
    // the start of the segment. The lane kernels (voice/lanes) prepare their voices with it.
    struct SegmentValues {
        Envelope envelope;
        LfoSegment lfo;
        DcoSegment dco;
        HighPassSegment highPass;
        VcfSegment vcf;
        Vca vca;
    };
    SegmentValues prepareSegment() noexcept;

private:

    // Frames whose control part runs ahead of their audio part (see Voice.cpp).
    static constexpr int32_t kChunkFrames = 64;
    struct FrameControl;

    FrameControl controlFrame(const SegmentValues& seg) noexcept;
    float audioFrame(const SegmentValues& seg, const FrameControl& c, float curveValue) noexcept;
};
