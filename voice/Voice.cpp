#include "voice/Voice.h"

// The voice's signal chain lands with the DSP blocks; until then a voice keeps its note
// state and contributes silence.
void Voice::render(float* left, float* right, int32_t frames) noexcept {
    (void)left;
    (void)right;
    (void)frames;
}

void Voice::startRetrigger(int32_t note, int32_t velocityValue) noexcept {
    (void)note;
    (void)velocityValue;
}

void Voice::startGlide(int32_t note, int32_t velocityValue, bool restartEnvelope) noexcept {
    (void)note;
    (void)velocityValue;
    (void)restartEnvelope;
}

void Voice::release(int32_t note) noexcept {
    (void)note;
    envStage = 5;
    gate = 0.0;
}

void Voice::reset() noexcept {
    active = false;
    gateFlag = false;
    gliding = false;
    lfoPhase = 0.0;
    envStage = -1;
    envLevel = 0.0f;
    gate = 0.0;
    ampSmoother.value = 0.0;
}
