// The factory library: every patch loads, is laid out exactly as the writer writes it, and
// sounds when played: not silent, finite, and never above full scale at its own volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PatchTestSupport.h"
#include "support/PluginHarness.h"

namespace {

using namespace patchtest;
using testing_support::noteOffAt;
using testing_support::noteOnAt;
using testing_support::PluginHarness;
using testing_support::TestMidi;

std::vector<std::filesystem::path> factoryPatches() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(sourceDir() / "patches")) {
        if (entry.path().extension() == ".repatch") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

struct Render {
    double heldRms = 0.0;     // both channels while the keys are down
    double peak = 0.0;        // largest magnitude over the whole render
    bool finite = true;
};

// A C major chord over a low C (mono patches play its last key) held for 1.5 s, then 2.5 s of
// release.
Render play(PluginHarness& harness) {
    Render result;
    double sumSquares = 0.0;
    size_t heldSamples = 0;
    const auto measure = [&](bool held) {
        for (size_t i = 0; i < harness.left.size(); ++i) {
            for (const float sample : {harness.left[i], harness.right[i]}) {
                if (!std::isfinite(sample)) result.finite = false;
                result.peak = std::max(result.peak, std::fabs(static_cast<double>(sample)));
                if (held) {
                    sumSquares += static_cast<double>(sample) * sample;
                    ++heldSamples;
                }
            }
        }
    };
    constexpr int32_t kBlock = 512;
    harness.process(kBlock);  // takes the load's posted requests
    // A quiet note first lets the master gain of the new instance settle, as it has long
    // settled in a host; the measured chord then starts from silence.
    harness.send({noteOnAt(0, 30, 1)});
    for (int32_t done = 0; done < 30720; done += kBlock) harness.process(kBlock);
    harness.send({noteOffAt(0, 30)});
    for (int32_t done = 0; done < 102400; done += kBlock) harness.process(kBlock);
    harness.send({noteOnAt(0, 48), noteOnAt(0, 60), noteOnAt(0, 64), noteOnAt(0, 67)});
    for (int32_t done = 0; done < 66150; done += kBlock) {
        harness.process(kBlock);
        measure(true);
    }
    harness.send({noteOffAt(0, 48), noteOffAt(0, 60), noteOffAt(0, 64), noteOffAt(0, 67)});
    for (int32_t done = 0; done < 110250; done += kBlock) {
        harness.process(kBlock);
        measure(false);
    }
    result.heldRms = std::sqrt(sumSquares / static_cast<double>(std::max<size_t>(heldSamples, 1)));
    return result;
}

// The loudest 400 ms (RMS of both channels) of a chord held for 1.5 s and released for 1 s,
// and the peak of the whole render, both in dBFS. The master volume has settled first.
struct ChordLevels {
    double loudestDb = 0.0;
    double peakDb = 0.0;
};

ChordLevels chordLevels(const std::filesystem::path& file, const std::vector<int>& keys, int velocity) {
    PluginHarness harness;
    EXPECT_TRUE(harness->LoadPatch(file.c_str()));
    constexpr int32_t kBlock = 441;  // 10 ms; 40 blocks make the window
    for (int b = 0; b < 200; ++b) harness.process(kBlock);
    std::vector<TestMidi> on;
    std::vector<TestMidi> off;
    for (int key : keys) {
        on.push_back(noteOnAt(0, key, velocity));
        off.push_back(noteOffAt(0, key));
    }
    std::vector<double> blockSquares;
    double peak = 0.0;
    harness.send(on);
    for (int b = 0; b < 250; ++b) {
        if (b == 150) harness.send(off);
        harness.process(kBlock);
        double sum = 0.0;
        for (size_t i = 0; i < harness.left.size(); ++i) {
            for (const float sample : {harness.left[i], harness.right[i]}) {
                sum += static_cast<double>(sample) * sample;
                peak = std::max(peak, std::fabs(static_cast<double>(sample)));
            }
        }
        blockSquares.push_back(sum);
    }
    double loudest = 0.0;
    for (size_t b = 40; b <= blockSquares.size(); ++b) {
        double window = 0.0;
        for (size_t i = b - 40; i < b; ++i) window += blockSquares[i];
        loudest = std::max(loudest, window / (2.0 * 40 * kBlock));
    }
    return {10.0 * std::log10(loudest), 20.0 * std::log10(peak)};
}

class FactoryPatches : public ::testing::Test {
protected:
    TempFolder folder;
    IsolatedFolders isolated{folder.path()};
};

TEST_F(FactoryPatches, LibraryHoldsTheDefaultPatchAndAtLeast32Sounds) {
    const auto files = factoryPatches();
    EXPECT_GE(files.size(), 32u);
    EXPECT_TRUE(std::filesystem::exists(sourceDir() / "patches/BellChime1.repatch"));
}

TEST_F(FactoryPatches, EveryPatchIsInTheWritersLayout) {
    for (const auto& file : factoryPatches()) {
        SCOPED_TRACE(file.filename().string());
        auto plugin = makePlugin();
        ASSERT_TRUE(plugin->LoadPatch(file.c_str()));
        const std::string copy = folder.file("copy.repatch");
        ASSERT_TRUE(plugin->SavePatch(copy.c_str()));
        EXPECT_EQ(readFileText(copy), readFileText(file.string()));
    }
}

TEST_F(FactoryPatches, EveryPatchSoundsWithinFullScale) {
    for (const auto& file : factoryPatches()) {
        SCOPED_TRACE(file.filename().string());
        PluginHarness harness;
        ASSERT_TRUE(harness->LoadPatch(file.c_str()));
        const Render render = play(harness);
        EXPECT_TRUE(render.finite);
        EXPECT_GT(render.heldRms, 0.003) << "silent or nearly so";  // about -50 dBFS
        EXPECT_LE(render.peak, 1.0);
        std::printf("%-28s held rms %.4f  peak %.4f\n", file.filename().c_str(), render.heldRms, render.peak);
    }
}

}  // namespace

namespace {

// The library is level-matched: a four-note chord of every patch is within 3 dB of the
// default patch's, and a six-note chord at full velocity stays below -1 dBFS.
TEST_F(FactoryPatches, EveryPatchIsAsLoudAsTheDefaultAndLeavesHeadroom) {
    const std::vector<int> chord = {48, 60, 64, 67};
    const double reference = chordLevels(sourceDir() / "patches/BellChime1.repatch", chord, 127).loudestDb;
    for (const auto& file : factoryPatches()) {
        SCOPED_TRACE(file.filename().string());
        const ChordLevels four = chordLevels(file, chord, 127);
        const ChordLevels six = chordLevels(file, {48, 55, 60, 64, 67, 72}, 127);
        EXPECT_NEAR(four.loudestDb, reference, 3.0);
        EXPECT_LE(six.peakDb, -1.0);
        std::printf("%-28s loudest 400 ms %6.1f dBFS  6-note peak %6.1f dBFS\n", file.filename().c_str(),
                    four.loudestDb, six.peakDb);
    }
}

}  // namespace
