// Signal measurements for tests.
#include "support/SignalMeasure.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

// Squares are summed in double; an empty span gives 0 instead of 0/0. Example: {1, -1} gives
// sqrt(2 / 2) = 1.
double rms(std::span<const float> samples) {
    double sum = 0.0;
    for (const float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// Only rising crossings count, from a negative sample to one at or above zero, so a run that
// starts on an exact zero is not a new crossing.
double zeroCrossingFrequencyHz(std::span<const float> samples, double sampleRate) {
    double first = 0.0;
    double last = 0.0;
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        const double a = samples[i - 1];
        const double b = samples[i];
        if (a < 0.0 && b >= 0.0) {
            // The crossing lies between samples i-1 and i, placed by linear interpolation.
            // Example: a = -0.5, b = 0.5 at i = 5 gives 4 + 0.5 = 4.5.
            last = static_cast<double>(i - 1) + a / (a - b);
            if (crossings++ == 0) first = last;
        }
    }
    // Fewer than two crossings give 0. Example: three crossings at 4.5, 54.5 and 104.5 at 48000 Hz
    // give 2 × 48000 / 100 = 960 Hz.
    return crossings < 2 ? 0.0 : (crossings - 1) * sampleRate / (last - first);
}

std::vector<double> powerSpectrum(std::span<const float> samples) {
    const size_t n = samples.size();
    // The bin angle step is 2π/n, shared by the phasor and the periodic Hann window.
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
            // Repeated complex products drift off the unit circle, so every 256 samples the phasor
            // is scaled back to magnitude 1.
            if ((i & 255) == 255) phasor /= std::abs(phasor);
        }
        // The power is the unscaled squared magnitude, so only ratios between bins or bands are
        // meaningful.
        power[k] = std::norm(sum);
    }
    return power;
}

double bandPower(const std::vector<double>& spectrum, double sampleRate, size_t blockSize,
                 double lowHz, double highHz) {
    double sum = 0.0;
    for (size_t k = 0; k < spectrum.size(); ++k) {
        // Bin k lies at k × sampleRate / blockSize Hz; 48000 Hz and 4096 samples put bin 10 at
        // about 117.2 Hz. The band is half-open, so a bin exactly at highHz is left out.
        const double hz = static_cast<double>(k) * sampleRate / static_cast<double>(blockSize);
        if (hz >= lowHz && hz < highHz) sum += spectrum[k];
    }
    return sum;
}

// The ratio is floored at 1e-30, so zero or negative powers give -300 dB instead of -inf or NaN.
double decibels(double powerRatio) { return 10.0 * std::log10(std::max(powerRatio, 1e-30)); }

double autocorrelationFrequencyHz(std::span<const float> samples, double sampleRate, double minHz, double maxHz) {
    // Both lags are truncated. Example: 48000 Hz with 50..2000 Hz gives lags 24..961 and needs at
    // least 1922 samples.
    const size_t shortestLag = static_cast<size_t>(sampleRate / maxHz);
    const size_t longestLag = static_cast<size_t>(sampleRate / minHz) + 1;
    // A shortestLag below 2 returns 0, which keeps shortestLag - 1 a lag of at least 1 for the
    // neighbour test.
    if (samples.size() < 2 * longestLag || shortestLag < 2) return 0.0;
    auto correlation = [&](size_t lag) {
        double product = 0.0, energyA = 0.0, energyB = 0.0;
        for (size_t i = 0; i + lag < samples.size(); ++i) {
            product += static_cast<double>(samples[i]) * samples[i + lag];
            energyA += static_cast<double>(samples[i]) * samples[i];
            energyB += static_cast<double>(samples[i + lag]) * samples[i + lag];
        }
        // Each overlap is normalised by the energies of its two parts, so the result lies in [-1,
        // 1]; silence in either part gives 0.
        return energyA > 0.0 && energyB > 0.0 ? product / std::sqrt(energyA * energyB) : 0.0;
    };
    // The vector holds one entry past longestLag, so the peak test and the parabola can read r[lag
    // + 1] at the last lag.
    std::vector<double> r(longestLag + 2, 0.0);
    for (size_t lag = shortestLag - 1; lag <= longestLag + 1; ++lag) r[lag] = correlation(lag);
    // The first strong peak: later peaks at multiples of the period are about as high.
    double best = -1.0;
    for (size_t lag = shortestLag; lag <= longestLag; ++lag) best = std::max(best, r[lag]);
    // When no lag meets the test, shortestLag is used.
    size_t chosen = shortestLag;
    for (size_t lag = shortestLag; lag <= longestLag; ++lag) {
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            chosen = lag;
            break;
        }
    }
    const double a = r[chosen - 1], b = r[chosen], c = r[chosen + 1];
    const double denominator = a - 2.0 * b + c;
    // This is the vertex of the parabola through the three points. Example: a = 0.8, b = 0.9, c =
    // 0.86 give a denominator of -0.14 and a shift of 0.214. A flat neighbourhood gives no shift.
    const double shift = denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0;
    return sampleRate / (static_cast<double>(chosen) + shift);
}
