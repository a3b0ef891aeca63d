// Builds the six wave table sets by additive synthesis, once per process: harmonic spectra
// (band-limited and faded by BandLimits) turned into samples by an inverse FFT. Two real
// tables share one complex transform, one in the real part and one in the imaginary part.
#include "voice/tables/WaveTables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstddef>
#include <memory>
#include <numbers>
#include <vector>

#include "voice/tables/BandLimits.h"
#include "voice/tables/BandMaps.h"
#include "voice/tables/InverseFft.h"
#include "voice/tables/NoteWaveShapes.h"

namespace {

constexpr double kNotePeak = 0.99;

// Which half of a packed transform a series goes to: its output appears in the real part
// or in the imaginary part.
enum class Lane { real, imaginary };

// bins[h] += value, or += i·value for the imaginary lane.
void addToLane(ComplexBins& bins, int32_t h, std::complex<double> value, Lane lane) {
    if (lane == Lane::real) {
        bins.add(h, value.real(), value.imag());
    } else {
        bins.add(h, -value.imag(), value.real());
    }
}

// Fade weights of harmonics 0..harmonicCount (index 0 unused).
std::vector<double> taperWeights(int32_t harmonicCount) {
    std::vector<double> w(static_cast<size_t>(harmonicCount) + 1, 0.0);
    for (int32_t h = 1; h <= harmonicCount; ++h) w[static_cast<size_t>(h)] = taperWeight(h, harmonicCount);
    return w;
}

// Sine amplitudes of the period waves, index = harmonic (index 0 unused).
std::vector<double> periodSawSineAmplitudes(int32_t harmonicCount) {
    std::vector<double> b(static_cast<size_t>(harmonicCount) + 1, 0.0);
    for (int32_t h = 1; h <= harmonicCount; ++h) {
        // (−1)^(h+1) / (π·h): the saw is φ for φ < ½ and φ − 1 after, so 0 at phase 0.
        const double sign = h % 2 == 1 ? 1.0 : -1.0;
        b[static_cast<size_t>(h)] = sign / (std::numbers::pi * h);
    }
    return b;
}

std::vector<double> periodSquareSineAmplitudes(int32_t harmonicCount) {
    std::vector<double> b(static_cast<size_t>(harmonicCount) + 1, 0.0);
    for (int32_t h = 1; h <= harmonicCount; h += 2) b[static_cast<size_t>(h)] = 2.0 / (std::numbers::pi * h);
    return b;
}

// Adds the faded series Σ w_h·b_h·sin(2π·h·k/N): bin h gets −i·w·b/2, bin N − h gets +i·w·b/2.
void addSineSeries(ComplexBins& bins, const std::vector<double>& amplitudes,
                   const std::vector<double>& weights, Lane lane) {
    const auto n = static_cast<int32_t>(bins.re.size());
    for (size_t h = 1; h < amplitudes.size(); ++h) {
        const double half = 0.5 * amplitudes[h] * weights[h];
        addToLane(bins, static_cast<int32_t>(h), {0.0, -half}, lane);
        addToLane(bins, n - static_cast<int32_t>(h), {0.0, half}, lane);
    }
}

// Adds the faded series Σ 2·Re(w_h·c_h·e^(2πi·h·k/N)) for h = 1..H, leaving out c_0 (mean 0).
void addRealSeries(ComplexBins& bins, const std::vector<std::complex<double>>& coefficients,
                   const std::vector<double>& weights, Lane lane) {
    const auto n = static_cast<int32_t>(bins.re.size());
    for (size_t h = 1; h < weights.size(); ++h) {
        const std::complex<double> c = coefficients[h] * weights[h];
        addToLane(bins, static_cast<int32_t>(h), c, lane);
        addToLane(bins, n - static_cast<int32_t>(h), std::conj(c), lane);
    }
}

// Table 0 of the period sets has 511 samples, which no radix-2 transform fits: summed
// directly, with sines taken from one 511-entry table so that every term is exact to one
// rounding.
void synthesiseDirect(const std::vector<double>& amplitudes, float* out, int32_t size) {
    std::vector<double> sine(static_cast<size_t>(size));
    for (int32_t k = 0; k < size; ++k) sine[static_cast<size_t>(k)] = std::sin(2.0 * std::numbers::pi * k / size);
    const auto harmonicCount = static_cast<int32_t>(amplitudes.size() - 1);
    std::vector<double> faded = taperWeights(harmonicCount);
    for (size_t h = 1; h < faded.size(); ++h) faded[h] *= amplitudes[h];
    for (int32_t k = 0; k < size; ++k) {
        double sum = 0.0;
        int32_t index = 0;  // h·k mod size, stepped without a division per term
        for (int32_t h = 1; h <= harmonicCount; ++h) {
            index += k;
            if (index >= size) index -= size;
            sum += faded[static_cast<size_t>(h)] * sine[static_cast<size_t>(index)];
        }
        out[k] = static_cast<float>(sum);
    }
}

// Largest magnitude; four running maxima so the comparisons do not wait on each other.
double peakMagnitude(const std::vector<double>& values) {
    std::array<double, 4> peaks{};
    size_t k = 0;
    for (; k + 4 <= values.size(); k += 4) {
        for (size_t j = 0; j < 4; ++j) peaks[j] = std::max(peaks[j], std::abs(values[k + j]));
    }
    for (; k < values.size(); ++k) peaks[0] = std::max(peaks[0], std::abs(values[k]));
    return std::max(std::max(peaks[0], peaks[1]), std::max(peaks[2], peaks[3]));
}

// Scales one lane of a transform to a peak of 0.99 and stores it in single precision.
void storeNormalised(const std::vector<double>& lane, float* out) {
    const double peak = peakMagnitude(lane);
    const double scale = kNotePeak / peak;
    for (size_t k = 0; k < lane.size(); ++k) out[k] = static_cast<float>(lane[k] * scale);
}

class WaveTableStore {
public:
    WaveTableStore();
    WaveTableStore(const WaveTableStore&) = delete;
    WaveTableStore& operator=(const WaveTableStore&) = delete;

    const WaveTables& tables() const noexcept { return tables_; }

private:
    void buildBandMaps();
    void buildPeriodTables();
    void buildNoteTables();
    void linkSets();

    std::array<uint8_t, kBandMapSize> periodBandMap_{};
    std::array<uint8_t, kBandMapSize> frequencyBandMap_{};
    std::array<int32_t, kPeriodTableCount> periodSizes_{};
    std::array<int32_t, kPeriodTableCount> periodOffsets_{};
    std::array<int32_t, kNoteTableCount> noteSizes_{};
    std::array<int32_t, kNoteTableCount> noteOffsets_{};
    // Every sample is written by the builder, so the arrays are not zero-filled first.
    using Samples = std::unique_ptr<float[]>;
    Samples periodSaw_ = std::make_unique_for_overwrite<float[]>(kPeriodSampleCount);
    Samples periodSquare_ = std::make_unique_for_overwrite<float[]>(kPeriodSampleCount);
    Samples noteSaw_ = std::make_unique_for_overwrite<float[]>(kNoteSampleCount);
    Samples sawMode4_ = std::make_unique_for_overwrite<float[]>(kNoteSampleCount);
    Samples sawMode5_ = std::make_unique_for_overwrite<float[]>(kNoteSampleCount);
    Samples subMode3_ = std::make_unique_for_overwrite<float[]>(kNoteSampleCount);
    WaveTables tables_;
};

WaveTableStore::WaveTableStore() {
    buildBandMaps();
    buildPeriodTables();
    buildNoteTables();
    linkSets();
}

void WaveTableStore::buildBandMaps() {
    for (int32_t i = 0; i < kBandMapSize; ++i) {
        periodBandMap_[static_cast<size_t>(i)] = periodBand(i);
        frequencyBandMap_[static_cast<size_t>(i)] = frequencyBand(i);
    }
}

void WaveTableStore::buildPeriodTables() {
    periodSizes_[0] = kPeriodTable0Size;
    periodOffsets_[0] = 0;
    const int32_t table0Harmonics = periodTableHarmonics(0);
    synthesiseDirect(periodSawSineAmplitudes(table0Harmonics), periodSaw_.get(), kPeriodTable0Size);
    synthesiseDirect(periodSquareSineAmplitudes(table0Harmonics), periodSquare_.get(), kPeriodTable0Size);

    const InverseFft fft(kPeriodTableSize);
    ComplexBins bins(kPeriodTableSize);
    for (int32_t b = 1; b < kPeriodTableCount; ++b) {
        const int32_t offset = kPeriodTableSize * b - 1;
        periodSizes_[static_cast<size_t>(b)] = kPeriodTableSize;
        periodOffsets_[static_cast<size_t>(b)] = offset;
        const int32_t harmonics = periodTableHarmonics(b);
        const std::vector<double> weights = taperWeights(harmonics);
        bins.clear();
        addSineSeries(bins, periodSawSineAmplitudes(harmonics), weights, Lane::real);
        addSineSeries(bins, periodSquareSineAmplitudes(harmonics), weights, Lane::imaginary);
        fft.transform(bins);
        for (int32_t k = 0; k < kPeriodTableSize; ++k) {
            periodSaw_[offset + k] = static_cast<float>(bins.re[static_cast<size_t>(k)]);
            periodSquare_[offset + k] = static_cast<float>(bins.im[static_cast<size_t>(k)]);
        }
    }
}

void WaveTableStore::buildNoteTables() {
    constexpr int32_t kMostHarmonics = kNoteTableSize / 2 - 1;
    auto coefficientsOf = [](const PiecewiseWave& wave) {
        std::vector<std::complex<double>> c(static_cast<size_t>(kMostHarmonics) + 1);
        for (int32_t h = 1; h <= kMostHarmonics; ++h) c[static_cast<size_t>(h)] = fourierCoefficient(wave, h);
        return c;
    };
    const auto sawCoefficients = coefficientsOf(noteSawShape());
    const auto mode4Coefficients = coefficientsOf(sawMode4Shape());
    const auto mode5Coefficients = coefficientsOf(sawMode5Shape());
    const auto sub3Coefficients = coefficientsOf(subMode3Shape());

    const InverseFft fft(kNoteTableSize);
    ComplexBins bins(kNoteTableSize);
    for (int32_t note = 0; note < kNoteTableCount; ++note) {
        const auto offset = static_cast<size_t>(kNoteTableSize * note);
        noteSizes_[static_cast<size_t>(note)] = kNoteTableSize;
        noteOffsets_[static_cast<size_t>(note)] = static_cast<int32_t>(offset);
        const int32_t harmonics = noteTableHarmonics(note);
        if (note > 0 && harmonics == noteTableHarmonics(note - 1)) {
            // Same harmonics as the note below (all notes up to 16 hold the 1023 a table can
            // take; several top notes share small counts): the same tables.
            for (float* set : {noteSaw_.get(), sawMode4_.get(), sawMode5_.get(), subMode3_.get()}) {
                std::copy_n(set + offset - kNoteTableSize, kNoteTableSize, set + offset);
            }
            continue;
        }
        const std::vector<double> weights = taperWeights(harmonics);

        bins.clear();
        addRealSeries(bins, sawCoefficients, weights, Lane::real);
        addRealSeries(bins, mode4Coefficients, weights, Lane::imaginary);
        fft.transform(bins);
        storeNormalised(bins.re, noteSaw_.get() + offset);
        storeNormalised(bins.im, sawMode4_.get() + offset);

        bins.clear();
        addRealSeries(bins, mode5Coefficients, weights, Lane::real);
        addRealSeries(bins, sub3Coefficients, weights, Lane::imaginary);
        fft.transform(bins);
        storeNormalised(bins.re, sawMode5_.get() + offset);
        storeNormalised(bins.im, subMode3_.get() + offset);
    }
}

void WaveTableStore::linkSets() {
    auto periodSet = [this](const Samples& samples) {
        return WaveTableSet{periodBandMap_.data(), periodSizes_.data(), periodOffsets_.data(),
                            samples.get(), kBandMapSize, kPeriodTableCount};
    };
    auto noteSet = [this](const Samples& samples) {
        return WaveTableSet{frequencyBandMap_.data(), noteSizes_.data(), noteOffsets_.data(),
                            samples.get(), kBandMapSize, kNoteTableCount};
    };
    tables_.periodSaw = periodSet(periodSaw_);
    tables_.periodSquare = periodSet(periodSquare_);
    tables_.noteSaw = noteSet(noteSaw_);
    tables_.sawMode4 = noteSet(sawMode4_);
    tables_.sawMode5 = noteSet(sawMode5_);
    tables_.subMode3 = noteSet(subMode3_);
}

}  // namespace

const WaveTables& waveTables() {
    static const WaveTableStore store;
    return store.tables();
}
