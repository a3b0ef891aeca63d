// DCO: band limiting at high notes, measured against a naive sawtooth, and the shapes of the
// special waves at low notes.
#include "voice/Dco.h"

#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "support/SignalMeasure.h"
#include "params/ParamIndex.h"
#include "voice/tables/NoteFrequencyTable.h"

namespace {

// The oscillator alone at a fixed pitch in the note's own octave (steps 5 and 7 of a frame).
struct DcoRig {
    std::array<float, param::kCopySize> params{};
    Dco dco;
    double frequency = 440.0;

    explicit DcoRig(int note) : frequency(static_cast<float>(noteFrequency(note))) {
        params[param::dcorange] = 1.0f;
    }

    float frame() {
        const DcoSegment seg = prepareDco(params.data(), 0.5, 0.0, 0.0, 0.0, 44100.0);
        setPitch(dco, pitchOctaves(seg, 0.0, 0.0), frequency, 44100.0);
        return oscillatorFrame(dco, seg, waveTables(), 0.0f);
    }
};

// Power between 20 Hz and 0.8 × f0, where only folded-back harmonics land, relative to the
// power around the fundamental.
double foldedBackDb(const std::vector<float>& block, double f0) {
    const std::vector<double> s = powerSpectrum(block);
    return decibels(bandPower(s, 44100.0, block.size(), 20.0, 0.8 * f0) /
                    bandPower(s, 44100.0, block.size(), 0.9 * f0, 1.1 * f0));
}

// Mean of the raw wave (the mix divided by 0.1 × 1.5 × 2) in each sixteenth of a period.
std::array<double, 16> segmentMeans(DcoRig& rig, bool subPeriod) {
    std::array<double, 16> sum{};
    std::array<int, 16> count{};
    for (int i = 0; i < 44100; ++i) {
        const double raw = rig.frame() / 0.3;
        const double phase = subPeriod ? rig.dco.phaseHalf : rig.dco.phase1;
        const auto k = static_cast<size_t>(phase * 16.0);
        sum[k] += raw;
        ++count[k];
    }
    for (size_t k = 0; k < 16; ++k) sum[k] /= count[k];
    return sum;
}

}  // namespace

TEST(DcoBandLimit, SawAndSquareAtHighNotesFoldBackFarBelowTheFundamental) {
    for (const int note : {96, 103, 108}) {
        std::vector<float> naive(4096);
        double phase = 0.0;
        const double f0 = static_cast<float>(noteFrequency(note));
        for (float& s : naive) {
            phase += f0 / 44100.0;
            s = static_cast<float>(phase - std::floor(phase) - 0.5);
        }
        const double naiveDb = foldedBackDb(naive, f0);  // -16..-24 dB: aliasing is visible
        for (const int pulse : {0, 1}) {
            DcoRig rig(note);
            rig.params[param::dcosaw] = pulse ? 0.0f : 1.0f;
            rig.params[param::dcopulse] = static_cast<float>(pulse);
            std::vector<float> block(5096);
            for (float& s : block) s = rig.frame();
            block.erase(block.begin(), block.begin() + 1000);
            const double db = foldedBackDb(block, f0);
            EXPECT_LT(db, -70.0) << "note " << note << (pulse ? " square" : " saw");
            EXPECT_LT(db, naiveDb - 40.0) << "note " << note;
        }
    }
}

TEST(DcoWaves, SpecialWavesHaveTheirShapesAtLowNotes) {
    // Saw mode 4: the floor in the even sixteenths, a rising ramp in the odd ones.
    DcoRig mode4(24);
    mode4.params[param::dcosaw] = 4.0f;
    const auto m4 = segmentMeans(mode4, false);
    for (size_t k = 1; k < 16; k += 2) {
        EXPECT_NEAR(m4[k - 1], m4[0], 0.06) << "floor in segment " << k - 1;
        EXPECT_GT(m4[k], (k >= 3 ? m4[k - 2] : m4[0]) + 0.02) << "window " << k;
    }
    // Saw mode 5: the ramp only in windows 5, 7, 13 and 15.
    DcoRig mode5(24);
    mode5.params[param::dcosaw] = 5.0f;
    const auto m5 = segmentMeans(mode5, false);
    double lastWindow = m5[0];
    for (size_t k = 0; k < 16; ++k) {
        if (k == 5 || k == 7 || k == 13 || k == 15) {
            EXPECT_GT(m5[k], lastWindow + 0.05) << "window " << k;
            lastWindow = m5[k];
        } else {
            EXPECT_NEAR(m5[k], m5[0], 0.06) << "floor in segment " << k;
        }
    }
    // Sub mode 3 over the sub period: 0.99 in segments 9, 11, 13, 15, about −0.33 elsewhere.
    DcoRig sub3(36);
    sub3.params[param::dcosaw] = 0.0f;
    sub3.params[param::dcosub] = 3.0f;
    sub3.params[param::dcosublevel] = 3.0f;
    const auto s3 = segmentMeans(sub3, true);
    for (size_t k = 0; k < 16; ++k) {
        const bool high = k >= 9 && k % 2 == 1;
        EXPECT_NEAR(s3[k], high ? 0.99 : -0.33, high ? 0.15 : 0.12) << "segment " << k;
    }
}
