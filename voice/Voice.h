// One of the 16 monophonic voices of the engine: DCO, high-pass stage, VCF, VCA, envelope
// and LFO, rendered sample by sample. Owned by value by the engine; every call runs on the
// audio thread.
#pragma once

#include <cstdint>

#include "voice/DcTracker.h"
#include "voice/ParamIndex.h"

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
    int32_t envStage = -1;  // -1 idle, 0 start, 1 attack, 2 peak, 3 towards L2, 4 sustain, 5 release
    float envLevel = 0.0f;

    // LFO; the engine hands every voice the phase of voice 0 before it renders.
    double lfoPhase = 0.0;
    double lfoDelayRamp = 0.0;

    // VCA gain smoother; its value is what voice stealing compares.
    DcTracker ampSmoother;

    Voice() {
        params[param::vcfreso] = 0.5f;
    }

    // Adds `frames` frames of this voice's mono output into both buffers.
    void render(float* left, float* right, int32_t frames) noexcept;

    // A new note that jumps to its pitch.
    void startRetrigger(int32_t note, int32_t velocity) noexcept;
    // A new note reached by gliding; restarts the envelope only when asked.
    void startGlide(int32_t note, int32_t velocity, bool restartEnvelope) noexcept;
    // Key released.
    void release(int32_t note) noexcept;
    // The per-voice part of the engine's reset; filter, oscillator and DC states are kept.
    void reset() noexcept;

    double smoothedAmplitude() const noexcept { return ampSmoother.value; }
};
