// A small radix-2 inverse FFT that turns harmonic spectra into wave tables. Used only by
// the wave table builder, once per process, before any audio; it allocates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Bins as two arrays (real and imaginary parts), which keeps the butterflies in registers.
struct ComplexBins {
    std::vector<double> re, im;

    explicit ComplexBins(int32_t size) : re(static_cast<size_t>(size)), im(static_cast<size_t>(size)) {}
    void clear();
    // bins[h] += value, for value = valueRe + i·valueIm.
    void add(int32_t h, double valueRe, double valueIm) {
        re[static_cast<size_t>(h)] += valueRe;
        im[static_cast<size_t>(h)] += valueIm;
    }
};

class InverseFft {
public:
    // `size` must be a power of two.
    explicit InverseFft(int32_t size);

    int32_t size() const noexcept { return size_; }

    // In place: bins[k] := Σ over h of bins[h] · e^(+2πi·h·k/size), without 1/size scaling,
    // so bin h holding c gives c · e^(+2πi·h·k/size) at sample k.
    void transform(ComplexBins& bins) const;

private:
    int32_t size_;
    std::vector<double> twiddleRe_, twiddleIm_;  // e^(+2πi·k/size), k < size/2
    std::vector<int32_t> bitReversed_;
};
