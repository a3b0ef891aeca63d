// Piecewise-linear shapes of the note waves and their exact Fourier coefficients.
#include "voice/tables/NoteWaveShapes.h"

#include <cassert>
#include <cmath>
#include <numbers>

namespace {

constexpr int32_t kSegments = 16;

// The ramp 2φ − 1 where `shown` is true for the sixteenth, its starting level −1 elsewhere.
template <typename Shown>
PiecewiseWave gatedRamp(Shown shown) {
    PiecewiseWave wave;
    for (int32_t s = 0; s < kSegments; ++s) {
        const double start = static_cast<double>(s) / kSegments;
        const double end = static_cast<double>(s + 1) / kSegments;
        wave.push_back(shown(s) ? LinearPiece{start, end, -1.0, 2.0} : LinearPiece{start, end, -1.0, 0.0});
    }
    return wave;
}

}  // namespace

PiecewiseWave noteSawShape() {
    return {LinearPiece{0.0, 1.0, -1.0, 2.0}};
}

PiecewiseWave sawMode4Shape() {
    return gatedRamp([](int32_t s) { return s % 2 == 1; });
}

PiecewiseWave sawMode5Shape() {
    return gatedRamp([](int32_t s) { return s == 5 || s == 7 || s == 13 || s == 15; });
}

PiecewiseWave subMode3Shape() {
    PiecewiseWave wave;
    for (int32_t s = 0; s < kSegments; ++s) {
        const double start = static_cast<double>(s) / kSegments;
        const double end = static_cast<double>(s + 1) / kSegments;
        const bool high = s >= 8 && s % 2 == 1;
        wave.push_back(LinearPiece{start, end, high ? 1.0 : 0.0, 0.0});
    }
    return wave;
}

std::complex<double> fourierCoefficient(const PiecewiseWave& wave, int32_t harmonic) {
    assert(harmonic >= 1);
    const double omega = 2.0 * std::numbers::pi * harmonic;
    // e^(−iωφ), with the angle reduced to whole cycles first: h·φ is exact for the sixteenths
    // used here, so the sine and cosine see a small, exact argument.
    auto rotation = [harmonic](double phase) {
        const double cycles = harmonic * phase;
        const double angle = 2.0 * std::numbers::pi * (cycles - std::floor(cycles));
        return std::complex<double>(std::cos(angle), -std::sin(angle));
    };
    // An antiderivative of (a + bφ)·e^(−iωφ) is e^(−iωφ) · (i·(a + bφ)/ω + b/ω²).
    auto antiderivative = [omega](const LinearPiece& p, double phase, std::complex<double> e) {
        return e * std::complex<double>(p.slope / (omega * omega), (p.offset + p.slope * phase) / omega);
    };
    std::complex<double> sum = 0.0;
    double lastPhase = -1.0;
    std::complex<double> lastRotation;
    for (const LinearPiece& p : wave) {
        // Neighbouring pieces share a boundary; its rotation is computed once.
        const std::complex<double> atStart = p.startPhase == lastPhase ? lastRotation : rotation(p.startPhase);
        const std::complex<double> atEnd = rotation(p.endPhase);
        sum += antiderivative(p, p.endPhase, atEnd) - antiderivative(p, p.startPhase, atStart);
        lastPhase = p.endPhase;
        lastRotation = atEnd;
    }
    return sum;
}
