// Per-segment LFO rates and fade-in step. Called by Voice::render once per segment and by the
// tests (audio thread).
#include "voice/Lfo.h"

#include "voice/Envelope.h"

double lfoRateHz(float lforate) noexcept {
    const float r7 = static_cast<float>(std::pow(static_cast<double>(lforate), 7.0));
    return 60.31225238653492 * r7 + 0.016747613465081225;
}

double pwmLfoRateHz(float dcopwmrate) noexcept {
    const float r5 = static_cast<float>(std::pow(static_cast<double>(dcopwmrate), 5.0));
    return 19.3576 * r5 + 0.0524;
}

LfoSegment prepareLfo(const std::array<double, 128>& envTimes, float lforate, float lfodelay,
                      float dcopwmrate, double sampleRate) noexcept {
    LfoSegment seg;
    seg.lfoIncrement = lfoRateHz(lforate) / sampleRate;
    seg.pwmLfoIncrement = pwmLfoRateHz(dcopwmrate) / sampleRate;
    seg.delayStep = timeCoefficient(envTimes, lfodelay, sampleRate);
    return seg;
}
