// Iterative radix-2 decimation-in-time inverse FFT in double precision.
#include "voice/tables/InverseFft.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <utility>

// Zeroes both arrays without changing their size.
void ComplexBins::clear() {
    std::fill(re.begin(), re.end(), 0.0);
    std::fill(im.begin(), im.end(), 0.0);
}

// The size must be a power of two, at least 2; this is checked only by assert. The twiddles are
// e^(+2πik/n) for k < n/2, and the positive sign is what makes this the inverse. The result is not
// divided by n.
InverseFft::InverseFft(int32_t size) : size_(size) {
    assert(size >= 2 && (size & (size - 1)) == 0);
    const auto n = static_cast<size_t>(size);
    twiddleRe_.resize(n / 2);
    twiddleIm_.resize(n / 2);
    for (size_t k = 0; k < n / 2; ++k) {
        // Each twiddle from its own cos/sin rather than by repeated multiplication, so the
        // error stays at one rounding.
        const double angle = 2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
        twiddleRe_[k] = std::cos(angle);
        twiddleIm_[k] = std::sin(angle);
    }
    int32_t bits = 0;
    while ((1 << bits) < size) ++bits;
    bitReversed_.resize(n);
    for (int32_t i = 0; i < size; ++i) {
        int32_t r = 0;
        // Example with size 8: i = 1 (001) maps to 4 (100), and i = 3 (011) maps to 6 (110).
        for (int32_t b = 0; b < bits; ++b) r |= ((i >> b) & 1) << (bits - 1 - b);
        bitReversed_[static_cast<size_t>(i)] = r;
    }
}

void InverseFft::transform(ComplexBins& bins) const {
    const auto n = static_cast<size_t>(size_);
    assert(bins.re.size() == n && bins.im.size() == n);
    double* re = bins.re.data();
    double* im = bins.im.data();
    for (size_t i = 0; i < n; ++i) {
        const auto r = static_cast<size_t>(bitReversed_[i]);
        // Swapping only when r > i exchanges each pair once; a second swap on the partner's visit
        // would undo the first.
        if (r > i) {
            std::swap(re[i], re[r]);
            std::swap(im[i], im[r]);
        }
    }
    // The first two stages have the twiddles 1 and i only: no multiplications.
    for (size_t a = 0; a + 1 < n; a += 2) {
        const double bRe = re[a + 1];
        const double bIm = im[a + 1];
        re[a + 1] = re[a] - bRe;
        im[a + 1] = im[a] - bIm;
        re[a] += bRe;
        im[a] += bIm;
    }
    if (n >= 4) {
        // Stage of span 4: the twiddles are 1 and e^(iπ/2) = i, and i·(x + iy) = −y + ix.
        for (size_t a = 0; a < n; a += 4) {
            const double b0Re = re[a + 2];
            const double b0Im = im[a + 2];
            const double b1Re = -im[a + 3];  // i · bin
            const double b1Im = re[a + 3];
            re[a + 2] = re[a] - b0Re;
            im[a + 2] = im[a] - b0Im;
            re[a] += b0Re;
            im[a] += b0Im;
            re[a + 3] = re[a + 1] - b1Re;
            im[a + 3] = im[a + 1] - b1Im;
            re[a + 1] += b1Re;
            im[a + 1] += b1Im;
        }
    }
    // The remaining stages: half takes the values 4, 8, and so on. Butterfly j of a block needs
    // e^(iπj/half), which is twiddle[j·n/(2·half)]. Example: n = 16 and half = 4 give a step of 2,
    // so j = 0..3 reads entries 0, 2, 4 and 6.
    for (size_t half = 4; half < n; half *= 2) {
        const size_t twiddleStep = n / (2 * half);
        for (size_t start = 0; start < n; start += 2 * half) {
            for (size_t j = 0; j < half; ++j) {
                const size_t a = start + j;
                const size_t b = a + half;
                const double wr = twiddleRe_[j * twiddleStep];
                const double wi = twiddleIm_[j * twiddleStep];
                // A complex product of the twiddle and bin b. The butterfly then writes a − w·b
                // into b and a + w·b into a.
                const double oddRe = re[b] * wr - im[b] * wi;
                const double oddIm = re[b] * wi + im[b] * wr;
                re[b] = re[a] - oddRe;
                im[b] = im[a] - oddIm;
                re[a] += oddRe;
                im[a] += oddIm;
            }
        }
    }
}
