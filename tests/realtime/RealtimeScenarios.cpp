// The real-time tests' scenarios; see RealtimeScenarios.h.
#include "RealtimeScenarios.h"

#include <array>
#include <random>
#include <utility>

#include "params/ParamIndex.h"

namespace {

using testing_support::TestMidi;
using testing_support::controllerAt;
using testing_support::noteOffAt;
using testing_support::noteOnAt;
using testing_support::pitchBendAt;

constexpr float position(int k, int max) { return static_cast<float>(k) / static_cast<float>(max); }

TestMidi message(int32_t frame, uint8_t status, int data1, int data2) {
    return {frame, status, static_cast<uint8_t>(data1 & 0x7F), static_cast<uint8_t>(data2 & 0x7F)};
}

// 200 blocks of 300 events each, more than the 256 a block keeps: notes on and off on every
// channel with any velocity (0 included), bends, pressures, controllers, program changes and
// clock bytes, at offsets up to past the block's end, with system-exclusive events between.
class NoteStorm : public Scenario {
public:
    NoteStorm() {
        std::mt19937 rng(20240611);
        std::uniform_int_distribution<int> byte(0, 127);
        std::uniform_int_distribution<int> channel(0, 15);
        std::uniform_int_distribution<int32_t> offset(0, kFrames + 100);
        std::uniform_int_distribution<int> kind(0, 99);
        for (int b = 0; b < kBlocks; ++b) {
            std::vector<TestMidi> midi;
            for (int e = 0; e < kEventsPerBlock; ++e) {
                const int k = kind(rng);
                const auto ch = static_cast<uint8_t>(channel(rng));
                const int32_t at = offset(rng);
                if (k < 45) {
                    midi.push_back(message(at, static_cast<uint8_t>(0x90 | ch), byte(rng), byte(rng)));
                } else if (k < 80) {
                    midi.push_back(message(at, static_cast<uint8_t>(0x80 | ch), byte(rng), byte(rng)));
                } else if (k < 85) {
                    midi.push_back(message(at, static_cast<uint8_t>(0xE0 | ch), byte(rng), byte(rng)));
                } else if (k < 89) {
                    midi.push_back(message(at, static_cast<uint8_t>(0xD0 | ch), byte(rng), 0));
                } else if (k < 92) {
                    midi.push_back(message(at, static_cast<uint8_t>(0xA0 | ch), byte(rng), byte(rng)));
                } else if (k < 97) {
                    midi.push_back(message(at, static_cast<uint8_t>(0xB0 | ch), byte(rng), byte(rng)));
                } else if (k < 99) {
                    midi.push_back(message(at, static_cast<uint8_t>(0xC0 | ch), byte(rng), 0));
                } else {
                    midi.push_back(message(at, 0xF8, 0, 0));
                }
            }
            blocks_.emplace_back(midi, kForeignPerBlock);
        }
    }
    std::string name() const override { return "NoteStorm"; }
    void setUp(RealtimeDriver& driver) override { applyHeavyPatch(driver.plugin()); }
    void play(RealtimeDriver& driver) override {
        for (PreparedBlock& block : blocks_) driver.play(block, kFrames);
    }

private:
    static constexpr int kBlocks = 200;
    static constexpr int kEventsPerBlock = 300;
    static constexpr int kForeignPerBlock = 10;
    static constexpr int32_t kFrames = 512;
    std::vector<PreparedBlock> blocks_;
};

// 300 blocks at 96 kHz; before each, all 128 parameters get new values (play modes, chord
// mode and chord write, portamento, retrigger switches and every sound parameter change
// under the notes), and each block starts one note and ends an older one.
class ParameterAutomation : public Scenario {
public:
    ParameterAutomation() {
        for (int b = 0; b < kBlocks; ++b) {
            blocks_.emplace_back(std::vector<TestMidi>{noteOnAt(0, 40 + b % 30, 30 + b % 90),
                                                       noteOffAt(kFrames / 2, 40 + (b + 27) % 30)});
        }
    }
    std::string name() const override { return "EveryParameterEachBlock"; }
    float sampleRate() const override { return 96000.0f; }
    void play(RealtimeDriver& driver) override {
        for (int b = 0; b < kBlocks; ++b) {
            for (int index = 0; index < param::kNumHostParams; ++index) {
                // Walks every value in steps of 1/100, switch positions included, at a
                // different phase per parameter.
                const float value = static_cast<float>((index * 37 + b * 11) % 101) / 100.0f;
                driver.plugin().setParameter(index, value);
            }
            driver.play(blocks_[static_cast<size_t>(b)], kFrames);
        }
    }

private:
    static constexpr int kBlocks = 300;
    static constexpr int32_t kFrames = 480;
    std::vector<PreparedBlock> blocks_;
};

// MIDI learn at 48 kHz: a controller is bound to the cutoff while learning, then sweeps it
// (the plug-in's own setParameter on the audio thread), is bound anew to the resonance, and a
// learn pass with no controller unbinds its target; around it the wheel, bend, pressures,
// sustain, all notes off (123) and mono mode on (126).
class MidiLearnAndControllers : public Scenario {
public:
    MidiLearnAndControllers() {
        chord_ = add({noteOnAt(0, 48), noteOnAt(0, 55), noteOnAt(0, 60), noteOnAt(0, 64)});
        bind_ = add({controllerAt(100, kLearnedController, 64)});
        for (int b = 0; b < kSweepBlocks; ++b) {
            std::vector<TestMidi> midi;
            for (int e = 0; e < 8; ++e) {
                const int32_t at = e * (kFrames / 8);
                const int v = (b * 8 + e) * 5;
                midi.push_back(controllerAt(at, kLearnedController, v));
                midi.push_back(controllerAt(at + 1, kOtherController, 127 - (v & 0x7F)));
                midi.push_back(controllerAt(at + 2, 1, v));
                midi.push_back(pitchBendAt(at + 3, (v * 97) & 0x3FFF));
                midi.push_back(message(at + 4, 0xD0, v, 0));
                midi.push_back(message(at + 5, 0xA0, 60, v));
            }
            if (b == 10) midi.push_back(controllerAt(7, 64, 127));
            if (b == 20) midi.push_back(noteOffAt(9, 55));
            if (b == 30) midi.push_back(controllerAt(11, 64, 0));
            if (b == 40) midi.push_back(controllerAt(13, 123, 0));
            if (b == 41) midi.push_back(noteOnAt(0, 67));
            if (b == 50) midi.push_back(controllerAt(15, 126, 0));
            if (b == 51) midi.push_back(noteOnAt(0, 43));
            sweeps_.push_back(add(midi));
        }
        empty_ = add({});
    }
    std::string name() const override { return "MidiLearnAndControllers"; }
    float sampleRate() const override { return 48000.0f; }
    void setUp(RealtimeDriver& driver) override { applyHeavyPatch(driver.plugin()); }
    void play(RealtimeDriver& driver) override {
        VelmVST2& plugin = driver.plugin();
        driver.play(blocks_[chord_], kFrames);
        // First binding: the cutoff to the learned controller.
        plugin.toggleMidiLearn();
        plugin.setParameter(param::vcffreq, 0.3f);
        driver.play(blocks_[bind_], kFrames);
        plugin.toggleMidiLearn();
        sweep(driver, 0, kSweepBlocks / 2);
        // The same controller bound anew, to the resonance.
        plugin.toggleMidiLearn();
        plugin.setParameter(param::vcfreso, 0.7f);
        driver.play(blocks_[bind_], kFrames);
        plugin.toggleMidiLearn();
        sweep(driver, kSweepBlocks / 2, kSweepBlocks);
        // A learn pass that no controller answers unbinds its target.
        plugin.toggleMidiLearn();
        plugin.setParameter(param::vcfreso, 0.5f);
        driver.play(blocks_[empty_], kFrames);
        plugin.toggleMidiLearn();
        sweep(driver, 0, kSweepBlocks);
    }

private:
    static constexpr int kLearnedController = 20;
    static constexpr int kOtherController = 74;
    static constexpr int kSweepBlocks = 60;
    static constexpr int32_t kFrames = 512;

    size_t add(const std::vector<TestMidi>& midi) {
        blocks_.emplace_back(midi);
        return blocks_.size() - 1;
    }
    void sweep(RealtimeDriver& driver, int from, int to) {
        for (int b = from; b < to; ++b) driver.play(blocks_[sweeps_[static_cast<size_t>(b)]], kFrames);
    }

    std::vector<PreparedBlock> blocks_;
    size_t chord_ = 0;
    size_t bind_ = 0;
    size_t empty_ = 0;
    std::vector<size_t> sweeps_;
};

// Chord write records four keys; chord mode then plays them under the sustain pedal, with
// portamento and legato overlaps; a posted all-notes-off, a chord-mode change and mono mode
// under the pedal follow.
class SustainAndChordMode : public Scenario {
public:
    SustainAndChordMode() {
        record_ = add({noteOnAt(0, 60), noteOnAt(50, 63), noteOnAt(100, 67), noteOnAt(150, 70), noteOffAt(300, 60),
                       noteOffAt(310, 63), noteOffAt(320, 67), noteOffAt(330, 70)});
        for (int b = 0; b < kPhraseBlocks; ++b) {
            const int key = 36 + (b * 5) % 24;
            std::vector<TestMidi> midi{noteOnAt(0, key), noteOnAt(200, key + 2), noteOffAt(210, key)};
            if (b % 8 == 2) midi.push_back(controllerAt(20, 64, 127));
            if (b % 8 == 6) midi.push_back(controllerAt(400, 64, 0));
            midi.push_back(noteOffAt(500, key + 2));
            phrase_.push_back(add(midi));
        }
    }
    std::string name() const override { return "SustainAndChordMode"; }
    void setUp(RealtimeDriver& driver) override { applyHeavyPatch(driver.plugin()); }
    void play(RealtimeDriver& driver) override {
        VelmVST2& plugin = driver.plugin();
        plugin.setParameter(param::chordmemory, 1.0f);
        driver.play(blocks_[record_], kFrames);
        plugin.setParameter(param::chordmode, 1.0f);
        playPhrase(driver);
        plugin.setParameter(param::portamode, 1.0f);
        plugin.setParameter(param::portatime, 0.4f);
        playPhrase(driver);
        driver.engine().requestAllNotesOff();
        playPhrase(driver);
        plugin.setParameter(param::chordmode, 0.0f);
        plugin.setParameter(param::retrigdco, 1.0f);
        plugin.setParameter(param::retriglfo, 1.0f);
        playPhrase(driver);
        plugin.setParameter(param::monopoly, 0.0f);
        playPhrase(driver);
        plugin.setParameter(param::portamode, 0.0f);
        playPhrase(driver);
        plugin.setParameter(param::monopoly, 1.0f);
        playPhrase(driver);
    }

private:
    static constexpr int kPhraseBlocks = 24;
    static constexpr int32_t kFrames = 512;

    size_t add(const std::vector<TestMidi>& midi) {
        blocks_.emplace_back(midi);
        return blocks_.size() - 1;
    }
    void playPhrase(RealtimeDriver& driver) {
        for (size_t index : phrase_) driver.play(blocks_[index], kFrames);
    }

    std::vector<PreparedBlock> blocks_;
    size_t record_ = 0;
    std::vector<size_t> phrase_;
};

// Blocks of 0 to 100000 frames, up and down, each with events at its start, inside, on its
// last frame and past its end; longer than the engine's 44100-frame segments included.
class BlockSizes : public Scenario {
public:
    explicit BlockSizes(float rate) : rate_(rate) {
        // Each block starts a note and ends the one started two blocks before.
        auto keyOf = [](size_t i) { return 40 + static_cast<int>(i * 7) % 40; };
        for (size_t i = 0; i < kSizes.size(); ++i) {
            const int32_t size = kSizes[i];
            const int key = keyOf(i);
            std::vector<TestMidi> midi{noteOnAt(0, key), noteOnAt(size > 0 ? size - 1 : 0, key + 3),
                                       controllerAt(size + 10, 1, static_cast<int>(i * 9) % 128)};
            if (i >= 2) {
                midi.push_back(noteOffAt(size / 3, keyOf(i - 2)));
                midi.push_back(noteOffAt(size / 2, keyOf(i - 2) + 3));
            }
            blocks_.emplace_back(midi);
        }
    }
    std::string name() const override { return "BlockSizes" + std::to_string(static_cast<int>(rate_)); }
    float sampleRate() const override { return rate_; }
    void setUp(RealtimeDriver& driver) override { applyHeavyPatch(driver.plugin()); }
    void play(RealtimeDriver& driver) override {
        for (size_t i = 0; i < kSizes.size(); ++i) driver.play(blocks_[i], kSizes[i]);
    }

private:
    static constexpr std::array<int32_t, 26> kSizes = {1,     2,     3,     7,     31,    32,    33,   64,    100,
                                                       511,   512,   513,   1024,  4095,  8192,  0,    44099, 44100,
                                                       44101, 65536, 88200, 100000, 99999, 1000, 1,    17};
    float rate_;
    std::vector<PreparedBlock> blocks_;
};

}  // namespace

void applyHeavyPatch(VelmVST2& plugin) {
    const std::pair<int, float> values[] = {
        {param::dcosaw, position(3, 5)},   {param::dcopulse, position(3, 3)},  {param::dcosub, position(3, 5)},
        {param::dcosublevel, position(3, 3)}, {param::dconoiselevel, position(1, 3)}, {param::dcopwm, 0.5f},
        {param::dcopwmrate, 0.5f},         {param::vcffreq, 0.55f},           {param::vcfreso, 0.8f},
        {param::dcoenvdepth, 0.3f},        {param::vcfenv, 0.6f},             {param::dcolfo, 0.2f},
        {param::vcflfo, 0.4f},             {param::lforate, 0.75f},           {param::envt1, 0.3f},
        {param::envl1, 1.0f},              {param::envt2, 0.4f},              {param::envl2, 0.7f},
        {param::envt3, 0.5f},              {param::envl3, 0.6f},              {param::envt4, 0.4f},
        {param::chorusenabled, 1.0f},      {param::chorusrate, 0.5f},
    };
    for (const auto& [index, value] : values) plugin.setParameter(index, value);
}

std::vector<std::unique_ptr<Scenario>> realtimeScenarios() {
    std::vector<std::unique_ptr<Scenario>> all;
    all.push_back(std::make_unique<NoteStorm>());
    all.push_back(std::make_unique<ParameterAutomation>());
    all.push_back(std::make_unique<MidiLearnAndControllers>());
    all.push_back(std::make_unique<SustainAndChordMode>());
    all.push_back(std::make_unique<BlockSizes>(44100.0f));
    all.push_back(std::make_unique<BlockSizes>(192000.0f));
    return all;
}
