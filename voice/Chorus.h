// Stereo chorus over the summed voices: each channel passes its own delay line, swept by one
// sine in quadrature (left by the sine, right by the cosine), and mixes delayed and direct
// signal. Owned by the engine, which calls process() once per segment, in place on both
// output buffers (audio thread).
#pragma once

#include <array>
#include <cstdint>

// Sweep rate in Hz from the chorusrate value 0..1: 0.0504 Hz at 0 to 10.44 Hz at 1.
double chorusRateHz(float chorusrate) noexcept;

class Chorus {
public:
    static constexpr int32_t kLineLength = 44100;  // samples; far beyond the 906-sample
                                                   // maximum delay at 192 kHz

    Chorus() = default;
    Chorus(const Chorus&) = delete;  // 700 KB of delay lines: never copied by accident
    Chorus& operator=(const Chorus&) = delete;

    // Processes `frames` frames in place; every sample is read before it is overwritten.
    void process(float* left, float* right, int32_t frames) noexcept;

    // Once per segment: when the sweep or the last samples read are not finite numbers (from
    // any cause), the delay lines are cleared and the sweep restarts, so a broken state cannot
    // poison later segments. True when it had to; a working chorus is left as it is.
    bool healIfBroken() noexcept;

    double sampleRate = 44100.0;  // set by the engine before every call
    double rate = 1.0;            // sweep rate in Hz, set by the engine before every call

    // Fixed voicing.
    double inputGain = 0.75;  // level at which samples enter the delay lines
    double mix = 0.5;         // share of the direct signal
    double baseDelay = 128.0; // centre of the sweep, samples at 44.1 kHz (scaled on read)
    double depth = 80.0;      // sweep amplitude, samples at 44.1 kHz: 47..207 samples

    double phase = 0.0;  // 0 <= phase < 1
    double phaseIncrement = 0.0;
    std::array<double, kLineLength> lineLeft{};
    std::array<double, kLineLength> lineRight{};
    int32_t writeLeft = 0;  // one past the newest sample
    int32_t writeRight = 0;
    int32_t length = kLineLength;
    double delayedLeft = 0.0;
    double delayedRight = 0.0;
};
