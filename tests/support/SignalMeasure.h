// Measurements on rendered audio for tests: level, pitch and spectrum.
#pragma once

#include <span>
#include <vector>

double rms(std::span<const float> samples);

// Pitch from the rising zero crossings, linearly interpolated: periods between the first and
// the last crossing over the time they span. Needs one rising crossing per period.
double zeroCrossingFrequencyHz(std::span<const float> samples, double sampleRate);

// Power spectrum of a Hann-windowed block by a direct DFT, bins 0..size/2 (bin k at
// k × sampleRate / size Hz). Size² work: keep blocks to a few thousand samples.
std::vector<double> powerSpectrum(std::span<const float> samples);

// Sum of the spectrum of a block of `blockSize` over the bins in [lowHz, highHz).
double bandPower(const std::vector<double>& spectrum, double sampleRate, size_t blockSize,
                 double lowHz, double highHz);

double decibels(double powerRatio);

// Pitch from the normalised autocorrelation: the lag in [sampleRate/maxHz, sampleRate/minHz]
// with the highest correlation, refined by a parabola through its neighbours. Works for any
// periodic wave (saws, pulses, filtered mixes); needs at least two periods of minHz.
double autocorrelationFrequencyHz(std::span<const float> samples, double sampleRate, double minHz, double maxHz);
