// Stereo chorus: two modulated delay lines with linear interpolation. Audio thread.
#include "voice/Chorus.h"

#include <cmath>
#include <numbers>

double chorusRateHz(float chorusrate) noexcept {
    const double exponent = static_cast<double>(4.1f);  // 4.0999999: held in single precision
    const float p = static_cast<float>(std::pow(static_cast<double>(chorusrate), exponent));
    return 2.0 * (5.1968174263409725 * p + 0.025182573659027953);
}

namespace {

void writeSample(std::array<double, Chorus::kLineLength>& line, int32_t& write, int32_t length,
                 double value) noexcept {
    if (write >= length) write = 0;
    line[static_cast<size_t>(write)] = value;
    write = write + 1;
}

// Interpolated read `delaySamples` behind the write position (which points one past the
// newest sample, so the effective delay is delaySamples − 1). The delay is limited to the
// line so that no sample rate, however odd, can index outside it; at every real rate the
// sweep stays far inside these limits.
double readDelayed(const std::array<double, Chorus::kLineLength>& line, int32_t write,
                   int32_t length, double delaySamples) noexcept {
    double d = delaySamples;
    if (!(d >= 0.0)) d = 0.0;
    const double maxDelay = static_cast<double>(length - 2);
    if (d > maxDelay) d = maxDelay;
    const auto n = static_cast<int32_t>(std::floor(d));
    const float fr = static_cast<float>(d - n);
    int32_t j1 = write - n;
    if (j1 < 0) j1 += length;
    if (j1 >= length) j1 -= length;
    int32_t j2 = j1 - 1;
    if (j2 < 0) j2 += length;
    return (1.0 - fr) * line[static_cast<size_t>(j1)] + fr * line[static_cast<size_t>(j2)];
}

}  // namespace

void Chorus::process(float* left, float* right, int32_t frames) noexcept {
    constexpr double twoPi = 2.0 * std::numbers::pi;
    constexpr double quarterTurn = std::numbers::pi / 2.0;
    const double k = sampleRate / 44100.0;  // the sweep covers the same times at every rate
    phaseIncrement = rate / sampleRate;

    for (int32_t i = 0; i < frames; ++i) {
        phase = phase + phaseIncrement;
        phase = phase - std::floor(phase);
        const double inLeft = left[i];
        const double inRight = right[i];

        writeSample(lineLeft, writeLeft, length, inputGain * inLeft);
        writeSample(lineRight, writeRight, length, inputGain * inRight);

        const double delayLeft = (std::sin(twoPi * phase) * depth + baseDelay) * k;
        delayedLeft = readDelayed(lineLeft, writeLeft, length, delayLeft);
        const double delayRight = (std::sin(twoPi * phase + quarterTurn) * depth + baseDelay) * k;
        delayedRight = readDelayed(lineRight, writeRight, length, delayRight);

        left[i] = static_cast<float>(1.5 * ((1.0 - mix) * delayedLeft + mix * inLeft));
        right[i] = static_cast<float>(1.5 * ((1.0 - mix) * delayedRight + mix * inRight));
    }
}

// Samples in the lines pass the read taps within a few hundred frames and are overwritten a
// line length later, so a non-finite sample among them shows in delayedLeft or delayedRight
// by the end of some segment; checking every sample of the lines each segment would cost more
// than the chorus itself.
bool Chorus::healIfBroken() noexcept {
    const bool positionsUsable = writeLeft >= 0 && writeLeft <= length && writeRight >= 0 &&
                                 writeRight <= length && length == kLineLength;
    if (positionsUsable && std::isfinite(phase + phaseIncrement + delayedLeft + delayedRight)) return false;
    lineLeft.fill(0.0);
    lineRight.fill(0.0);
    writeLeft = 0;
    writeRight = 0;
    length = kLineLength;
    phase = 0.0;
    phaseIncrement = 0.0;
    delayedLeft = 0.0;
    delayedRight = 0.0;
    return true;
}
