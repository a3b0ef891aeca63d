// Direct-DFT measurements of single-cycle wave tables, for the table tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "voice/tables/WaveTableSet.h"

namespace tabletest {

struct TableView {
    const float* samples = nullptr;
    int32_t size = 0;

    float operator[](int32_t k) const { return samples[k]; }
    // The sample nearest to a phase in cycles (0..1).
    float at(double phase) const { return samples[static_cast<int32_t>(std::lround(phase * size)) % size]; }
};

inline TableView tableOf(const WaveTableSet& set, int32_t table) {
    return {set.samples + set.offsets[table], set.sizes[table]};
}

// Sine and cosine amplitudes of harmonic h: x ≈ Σ a_h·cos(2πhφ) + b_h·sin(2πhφ).
struct Harmonic {
    double cosine = 0.0;
    double sine = 0.0;
    double amplitude() const { return std::hypot(cosine, sine); }
};

// A direct DFT, one bin at a time, with exact sines from a per-size table.
class DirectDft {
public:
    explicit DirectDft(int32_t size) : size_(size), cos_(static_cast<size_t>(size)), sin_(static_cast<size_t>(size)) {
        for (int32_t k = 0; k < size; ++k) {
            const double angle = 2.0 * std::numbers::pi * k / size;
            cos_[static_cast<size_t>(k)] = std::cos(angle);
            sin_[static_cast<size_t>(k)] = std::sin(angle);
        }
    }

    Harmonic harmonic(const TableView& t, int32_t h) const {
        double c = 0.0, s = 0.0;
        int32_t index = 0;
        for (int32_t k = 0; k < size_; ++k) {
            c += t[k] * cos_[static_cast<size_t>(index)];
            s += t[k] * sin_[static_cast<size_t>(index)];
            index += h;
            if (index >= size_) index -= size_;
        }
        const double scale = (2 * h == size_) ? 1.0 / size_ : 2.0 / size_;
        return {c * scale, s * scale};
    }

    // Mean square of everything above harmonic `limit`, by Parseval: the bins above the
    // limit summed directly when they are few, else the mean square less the bins up to it.
    double meanSquareAbove(const TableView& t, int32_t limit) const {
        const int32_t top = size_ / 2;  // highest harmonic a table of this size holds
        if (limit >= top) return 0.0;
        auto binPower = [&](int32_t h) {
            const double a = harmonic(t, h).amplitude();
            return (2 * h == size_) ? a * a : 0.5 * a * a;
        };
        double above = 0.0;
        if (top - limit <= limit) {
            for (int32_t h = limit + 1; h <= top; ++h) above += binPower(h);
            return above;
        }
        double total = 0.0, mean = 0.0;
        for (int32_t k = 0; k < size_; ++k) {
            total += double(t[k]) * t[k];
            mean += t[k];
        }
        mean /= size_;
        double below = mean * mean;
        for (int32_t h = 1; h <= limit; ++h) below += binPower(h);
        return total / size_ - below;
    }

private:
    int32_t size_;
    std::vector<double> cos_, sin_;
};

inline double peakMagnitude(const TableView& t) {
    double peak = 0.0;
    for (int32_t k = 0; k < t.size; ++k) peak = std::max(peak, std::abs(double(t[k])));
    return peak;
}

inline double mean(const TableView& t) {
    double sum = 0.0;
    for (int32_t k = 0; k < t.size; ++k) sum += t[k];
    return sum / t.size;
}

inline double equalTemperedHz(int32_t note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

}  // namespace tabletest
