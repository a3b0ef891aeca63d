// Measurements on rendered audio for tests: level, pitch and spectrum.
#pragma once

#include <span>
#include <vector>

double rms(std::span<const float> samples);
double peakMagnitude(std::span<const float> samples);
double mean(std::span<const float> samples);

// Pitch from the rising zero crossings (linearly interpolated): the number of periods between
// the first and the last crossing over the time they span. Needs a signal with one rising
// crossing per period (any DC removed); returns 0 when fewer than two crossings exist.
double zeroCrossingFrequencyHz(std::span<const float> samples, double sampleRate);

// Power spectrum of a Hann-windowed block by a direct DFT, bins 0..size/2. Bin k is at
// k × sampleRate / size Hz. Slow (size² work): keep blocks to a few thousand samples.
std::vector<double> powerSpectrum(std::span<const float> samples);

// Sum of the spectrum over bins whose frequency lies in [lowHz, highHz).
double bandPower(const std::vector<double>& spectrum, double sampleRate, size_t blockSize,
                 double lowHz, double highHz);

// 10 × log10 of a power ratio, with a floor so that silence compares as very low.
double decibels(double powerRatio);
