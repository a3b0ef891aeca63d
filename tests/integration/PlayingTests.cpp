// Playing the built module from MIDI files through velmora-render, measured in the WAV it
// writes: overlapping notes, the sustain pedal, pitch bend, and mono portamento.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <span>

#include "support/RenderToolSupport.h"
#include "support/SignalMeasure.h"

namespace {

constexpr double kRate = 44100.0;
constexpr int kPulsesPerSecond = 960;  // 480 pulses per quarter note at 120 BPM

// The default patch plays an octave below the key (DCO range 2).
double keyHz(int key) {
    return 4000000.0 / std::round(4000000.0 / (440.0 * std::pow(2.0, (key - 69) / 12.0))) / 2.0;
}

MidiFileEvent at(double seconds, std::vector<uint8_t> bytes) {
    return {static_cast<int>(std::lround(seconds * kPulsesPerSecond)), std::move(bytes)};
}

class Playing : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::path(VELMORA_TEST_OUTPUT_DIR) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(folder);
    }

    // Renders the events with the given parameter settings; the left channel.
    std::vector<float> render(const std::vector<MidiFileEvent>& events, const std::vector<std::string>& settings = {}) {
        const auto midi = folder / "song.mid";
        const auto wav = folder / "song.wav";
        EXPECT_TRUE(writeMidiFile(midi, 480, events));
        std::vector<std::string> args = {midi.string(), "-o", wav.string(), "--tail", "1"};
        for (const std::string& s : settings) {
            args.push_back("--set");
            args.push_back(s);
        }
        const ToolRun run = runRenderTool(args, folder);
        EXPECT_EQ(0, run.exitCode) << run.err;
        Wav rendered;
        EXPECT_TRUE(readWav(wav, rendered));
        EXPECT_EQ(44100, rendered.sampleRateHz);
        return rendered.samples.empty() ? std::vector<float>{} : rendered.samples[0];
    }

    static std::span<const float> window(const std::vector<float>& s, double from, double to) {
        const size_t a = static_cast<size_t>(from * kRate);
        const size_t b = std::min(s.size(), static_cast<size_t>(to * kRate));
        return {s.data() + a, b > a ? b - a : 0};
    }
    static double pitch(const std::vector<float>& s, double from, double to) {
        return autocorrelationFrequencyHz(window(s, from, to), kRate, 60.0, 800.0);
    }
    static double level(const std::vector<float>& s, double from, double to) { return rms(window(s, from, to)); }

    std::filesystem::path folder;
};

TEST_F(Playing, OverlappingNotesThePedalAndPitchBendEachSoundAndReleaseWhenTheyShould) {
    const int bendTwoSemitones = 8192 + 8192 * 2 / 12;
    const auto out = render({
        at(0.0, {0x90, 60, 100}),   at(0.5, {0x90, 64, 100}),  at(1.0, {0x80, 60, 0}),  at(1.5, {0x80, 64, 0}),
        at(2.0, {0xB0, 64, 127}),   at(2.1, {0x90, 67, 100}),  at(2.4, {0x80, 67, 0}),  at(3.0, {0xB0, 64, 0}),
        at(3.5, {0x90, 72, 100}),
        at(3.75, {0xE0, static_cast<uint8_t>(bendTwoSemitones & 0x7F), static_cast<uint8_t>(bendTwoSemitones >> 7)}),
        at(4.25, {0x80, 72, 0}),    at(4.3, {0xE0, 0, 64}),
    });
    ASSERT_GT(out.size(), static_cast<size_t>(5.0 * kRate));

    const double single = level(out, 0.15, 0.45);
    EXPECT_GT(single, 0.01);
    EXPECT_NEAR(keyHz(60), pitch(out, 0.15, 0.45), keyHz(60) * 0.002);
    EXPECT_GT(level(out, 0.6, 0.95), single * 1.2);  // two notes at once
    EXPECT_NEAR(keyHz(64), pitch(out, 1.1, 1.45), keyHz(64) * 0.002);
    EXPECT_LT(level(out, 1.6, 1.95), single * 0.01);  // both released

    // Released at 2.4 under the pedal: it sounds until the pedal comes up at 3.0.
    EXPECT_GT(level(out, 2.5, 2.95), single * 0.5);
    EXPECT_NEAR(keyHz(67), pitch(out, 2.5, 2.95), keyHz(67) * 0.002);
    EXPECT_LT(level(out, 3.1, 3.45), single * 0.01);

    EXPECT_NEAR(keyHz(72), pitch(out, 3.55, 3.72), keyHz(72) * 0.002);
    const double bent = keyHz(72) * std::pow(2.0, (bendTwoSemitones / 16384.0 - 0.5) * 2.0);
    EXPECT_NEAR(bent, pitch(out, 3.8, 4.2), bent * 0.002);
    EXPECT_LT(level(out, 4.35, 4.6), single * 0.01);
}

TEST_F(Playing, MonoPortamentoGlidesALegatoRunAndRestartsTheEnvelopeOnlyForADetachedNote) {
    // Mono, portamento mode 1, an envelope on the VCA that peaks at 1.25 and sustains at 0.3.
    const std::vector<std::string> settings = {
        "38=0", "37=1", "36=0.2", "22=0",    // mono, portamento mode, time, VCA follows the envelope
        "28=0.3", "29=1", "30=0.4", "31=0.3", "32=0.3", "33=0.3", "34=0.3",
    };
    // Half a second of lead-in while the master volume fades in from 0.
    const double t0 = 0.5;
    const auto out = render({at(t0, {0x90, 60, 100}), at(t0 + 0.6, {0x90, 67, 100}), at(t0 + 1.0, {0x80, 60, 0}),
                             at(t0 + 1.4, {0x80, 67, 0}), at(t0 + 2.0, {0x90, 64, 100}), at(t0 + 2.8, {0x80, 64, 0})},
                            settings);
    ASSERT_GT(out.size(), static_cast<size_t>((t0 + 3.0) * kRate));
    auto pitchAt = [&](double from, double to) {
        return autocorrelationFrequencyHz(window(out, t0 + from, t0 + to), kRate, 100.0, 800.0);
    };
    auto levelAt = [&](double from, double to) { return level(out, t0 + from, t0 + to); };

    // The first note attacks to its peak, then falls to the sustain level.
    const double sustained = levelAt(0.5, 0.58);
    EXPECT_GT(levelAt(0.06, 0.12), 2.0 * sustained);

    // Legato: the pitch glides from 60 towards 67 and the level stays at the sustain.
    const double early = pitchAt(0.61, 0.64);
    EXPECT_GT(early, keyHz(60) * 1.01);
    EXPECT_LT(early, keyHz(67) * 0.99);
    EXPECT_NEAR(keyHz(67), pitchAt(0.9, 0.98), keyHz(67) * 0.01);
    for (double t = 0.6; t < 0.98; t += 0.02) EXPECT_LT(levelAt(t, t + 0.02), 1.3 * sustained) << t;

    // Detached: the glide starts from 67 and the envelope attacks again.
    const double restart = pitchAt(2.01, 2.04);
    EXPECT_LT(restart, keyHz(67) * 0.99);
    EXPECT_GT(restart, keyHz(64) * 1.01);
    EXPECT_NEAR(keyHz(64), pitchAt(2.5, 2.7), keyHz(64) * 0.01);
    EXPECT_GT(levelAt(2.06, 2.12), 2.0 * levelAt(2.55, 2.7));
}

}  // namespace
