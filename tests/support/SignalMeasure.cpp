// Signal measurements for tests.
#include "support/SignalMeasure.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

double rms(std::span<const float> samples) {
    double sum = 0.0;
    for (const float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

double zeroCrossingFrequencyHz(std::span<const float> samples, double sampleRate) {
    double first = 0.0;
    double last = 0.0;
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        const double a = samples[i - 1];
        const double b = samples[i];
        if (a < 0.0 && b >= 0.0) {
            last = static_cast<double>(i - 1) + a / (a - b);
            if (crossings++ == 0) first = last;
        }
    }
    return crossings < 2 ? 0.0 : (crossings - 1) * sampleRate / (last - first);
}

std::vector<double> powerSpectrum(std::span<const float> samples) {
    const size_t n = samples.size();
    const double step = 2.0 * std::numbers::pi / static_cast<double>(n);
    std::vector<double> power(n / 2 + 1);
    for (size_t k = 0; k < power.size(); ++k) {
        // A rotating phasor, renormalised now and then, instead of a sine per sample.
        const std::complex<double> turn = std::polar(1.0, -step * static_cast<double>(k));
        std::complex<double> phasor = 1.0;
        std::complex<double> sum = 0.0;
        for (size_t i = 0; i < n; ++i) {
            const double window = 0.5 - 0.5 * std::cos(step * static_cast<double>(i));
            sum += window * samples[i] * phasor;
            phasor *= turn;
            if ((i & 255) == 255) phasor /= std::abs(phasor);
        }
        power[k] = std::norm(sum);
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

double decibels(double powerRatio) { return 10.0 * std::log10(std::max(powerRatio, 1e-30)); }
