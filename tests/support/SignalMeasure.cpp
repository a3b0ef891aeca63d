// Signal measurements for tests. Test code only.
#include "support/SignalMeasure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

double rms(std::span<const float> samples) {
    if (samples.empty()) return 0.0;
    double sum = 0.0;
    for (const float s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

double peakMagnitude(std::span<const float> samples) {
    double peak = 0.0;
    for (const float s : samples) peak = std::max(peak, std::fabs(static_cast<double>(s)));
    return peak;
}

double mean(std::span<const float> samples) {
    if (samples.empty()) return 0.0;
    double sum = 0.0;
    for (const float s : samples) sum += s;
    return sum / static_cast<double>(samples.size());
}

double zeroCrossingFrequencyHz(std::span<const float> samples, double sampleRate) {
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        const double a = samples[i - 1];
        const double b = samples[i];
        if (a < 0.0 && b >= 0.0) {
            const double at = static_cast<double>(i - 1) + a / (a - b);
            if (crossings == 0) first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2) return 0.0;
    return static_cast<double>(crossings - 1) * sampleRate / (last - first);
}

std::vector<double> powerSpectrum(std::span<const float> samples) {
    const size_t n = samples.size();
    std::vector<double> windowed(n);
    for (size_t i = 0; i < n; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                              static_cast<double>(n));
        windowed[i] = w * samples[i];
    }
    std::vector<double> power(n / 2 + 1);
    for (size_t k = 0; k < power.size(); ++k) {
        // Rotating phasor instead of a sine per sample; renormalised to stay on the circle.
        const double step = -2.0 * std::numbers::pi * static_cast<double>(k) /
                            static_cast<double>(n);
        const double cs = std::cos(step);
        const double sn = std::sin(step);
        double re = 1.0;
        double im = 0.0;
        double sumRe = 0.0;
        double sumIm = 0.0;
        for (size_t i = 0; i < n; ++i) {
            sumRe += windowed[i] * re;
            sumIm += windowed[i] * im;
            const double nextRe = re * cs - im * sn;
            im = re * sn + im * cs;
            re = nextRe;
            if ((i & 255) == 255) {
                const double norm = std::sqrt(re * re + im * im);
                re /= norm;
                im /= norm;
            }
        }
        power[k] = sumRe * sumRe + sumIm * sumIm;
    }
    return power;
}

double bandPower(const std::vector<double>& spectrum, double sampleRate, size_t blockSize,
                 double lowHz, double highHz) {
    double sum = 0.0;
    for (size_t k = 0; k < spectrum.size(); ++k) {
        const double hz = static_cast<double>(k) * sampleRate / static_cast<double>(blockSize);
        if (hz >= lowHz && hz < highHz) sum += spectrum[k];
    }
    return sum;
}

double decibels(double powerRatio) {
    return 10.0 * std::log10(std::max(powerRatio, 1e-30));
}
