// The full-band shapes of the four note-indexed waves, as straight pieces over one period,
// and their Fourier coefficients. Used by the wave table builder once per process.
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

// value(φ) = offset + slope · φ for startPhase <= φ < endPhase (phases in cycles, 0..1).
struct LinearPiece {
    double startPhase = 0.0;
    double endPhase = 1.0;
    double offset = 0.0;
    double slope = 0.0;
};

using PiecewiseWave = std::vector<LinearPiece>;

// Rising ramp over the whole period, jump at phase 0.
PiecewiseWave noteSawShape();
// The ramp shown through the odd sixteenths of the period, held at its starting level in the
// even ones: a sawtooth gated by a square at 8 times its frequency.
PiecewiseWave sawMode4Shape();
// The ramp shown only in sixteenths 5, 7, 13 and 15, held at its starting level elsewhere.
PiecewiseWave sawMode5Shape();
// High in sixteenths 9, 11, 13 and 15, low elsewhere: a square high in its second half,
// chopped by a square at 8 times its frequency.
PiecewiseWave subMode3Shape();

// c_h = ∫₀¹ value(φ) · e^(−2πi·h·φ) dφ for h >= 1, so value(φ) = c_0 + Σ 2·Re(c_h · e^(2πi·h·φ)).
std::complex<double> fourierCoefficient(const PiecewiseWave& wave, int32_t harmonic);
