#include "voice/Voice.h"

#include <cmath>

namespace {

// Stand-in until the note table lands: equal temperament on a 4 MHz clock divider.
double noteFrequencyHz(int32_t note) noexcept {
    if (note < 0 || note > 127) return 440.0;
    const double tempered = 440.0 * std::pow(2.0, (note - 69) / 12.0);
    return 4000000.0 / std::round(4000000.0 / tempered);
}

}  // namespace

// The voice's signal chain lands with the DSP blocks; until then a voice keeps its note
// state and contributes silence.
void Voice::render(float* left, float* right, int32_t frames) noexcept {
    (void)left;
    (void)right;
    (void)frames;
}

void Voice::startRetrigger(int32_t note, int32_t velocityValue) noexcept {
    frequency = static_cast<double>(static_cast<float>(noteFrequencyHz(note)));
    gate = 1.0;
    gliding = false;
    envStage = 0;
    noteNumber = note;
    velocity = velocityValue / 127.0;
    currentNote = targetNote = note;
    lfoDelayRamp = 0.0;
    active = true;
    gateFlag = true;
}

void Voice::startGlide(int32_t note, int32_t velocityValue, bool restartEnvelope) noexcept {
    targetFrequency = static_cast<double>(static_cast<float>(noteFrequencyHz(note)));
    gliding = true;
    active = true;
    noteNumber = targetNote = note;
    velocity = velocityValue / 127.0;
    if (restartEnvelope) {
        envStage = 0;
        lfoDelayRamp = 0.0;
        gate = 1.0;
    }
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
