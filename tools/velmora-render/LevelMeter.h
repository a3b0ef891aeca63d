// Peak and RMS of a render over both channels, gathered block by block on the main thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

class LevelMeter {
public:
    void add(std::span<const float> samples) noexcept {
        for (float s : samples) {
            const double x = static_cast<double>(s);
            peak_ = std::max(peak_, std::fabs(x));
            sumOfSquares_ += x * x;
            if (!std::isfinite(x)) ++nonFinite_;
        }
        count_ += samples.size();
    }

    double peak() const noexcept { return peak_; }
    double rms() const noexcept { return count_ == 0 ? 0.0 : std::sqrt(sumOfSquares_ / static_cast<double>(count_)); }
    uint64_t nonFiniteSamples() const noexcept { return nonFinite_; }

    // Level relative to full scale (1.0); minus infinity for silence.
    static double dbfs(double linear) noexcept {
        return linear > 0.0 ? 20.0 * std::log10(linear) : -INFINITY;
    }

private:
    double peak_ = 0.0;
    double sumOfSquares_ = 0.0;
    uint64_t count_ = 0;
    uint64_t nonFinite_ = 0;
};
