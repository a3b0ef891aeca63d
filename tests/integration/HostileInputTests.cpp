// What a hostile host, a damaged chunk or a damaged patch file sends, through the loaded
// module: every value that is not a number or is far out of range, on every parameter, for a
// while and then put back; damaged chunks; patch files with numbers that are no finite
// numbers; host sample rates from 1 Hz to 1 MHz. No output sample may ever be non-finite, and
// once the good values are back a note struck 0.1 s later must sound as on a fresh instance.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>

#include "ModuleSupport.h"

namespace {

using integration::loadVelmora;
using integration::startVelmora;

constexpr int32_t kBlock = 256;
constexpr double kRate = 44100.0;
constexpr int32_t kHoldBlocks = 6;                                     // the hostile stretch
constexpr int32_t kWaitBlocks = static_cast<int32_t>(0.1 * kRate / kBlock) + 1;  // 0.1 s
constexpr int32_t kMeasureBlocks = static_cast<int32_t>(0.15 * kRate / kBlock);  // the note

// The hostile values of the issue: not numbers, infinities, and finite values far outside
// 0..1 (a negative subnormal among them).
const std::vector<float>& hostileValues() {
    static const std::vector<float> values = {std::nanf(""), -std::nanf(""), INFINITY, -INFINITY, 1e30f,
                                              -1e30f,        FLT_MAX,        -1.0f,    -1e-40f};
    return values;
}

// Each test's own folders: no settings file, no documents folder, so every instance starts
// from the built-in defaults unless a test puts a default patch there.
class PrivateFolders {
public:
    PrivateFolders() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-hostile-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        root = pattern;
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DOCUMENTS_DIR"}) {
            if (const char* old = std::getenv(name)) saved.emplace_back(name, old);
            else saved.emplace_back(name, std::nullopt);
        }
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (root / "config-dirs").c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", (root / "documents").c_str(), 1);
    }
    ~PrivateFolders() {
        for (const auto& [name, value] : saved) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    PrivateFolders(const PrivateFolders&) = delete;
    PrivateFolders& operator=(const PrivateFolders&) = delete;

    // Makes `folder` the installation folder that new instances load their default patch from.
    void installDefaultPatch(const std::string& patchText) {
        const auto install = root / "install";
        std::filesystem::create_directories(install);
        std::filesystem::create_directories(root / "config" / "Orlenwick" / "Velmora");
        std::ofstream(root / "config" / "Orlenwick" / "Velmora" / "Settings.conf")
            << "InstallPath=" << install.string() << "/\n";
        std::ofstream(install / "BellChime1.repatch", std::ios::binary) << patchText;
    }

    std::filesystem::path root;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// A sound that runs through every part of the voice and the chorus: envelope, resonant
// filter with envelope and LFO, pulse width modulation, sub-oscillator, noise, high-pass,
// chorus. Fast LFOs and a short release keep the measurement free of phase and tail effects.
const std::vector<std::pair<int32_t, float>>& busySound() {
    static const std::vector<std::pair<int32_t, float>> values = {
        {6, 1.0f},   {7, 0.6f},   {8, 0.4f},  {9, 1.0f / 3.0f}, {10, 1.0f / 3.0f}, {11, 0.5f}, {12, 0.8f},
        {13, 1.0f / 3.0f}, {14, 0.6f}, {15, 0.6f}, {16, 0.4f}, {18, 0.3f}, {19, 0.5f}, {21, 0.5f},
        {22, 0.0f},  {24, 1.0f},  {25, 0.7f}, {26, 0.85f}, {27, 0.0f}, {28, 0.1f}, {29, 1.0f}, {30, 0.3f},
        {31, 0.7f},  {32, 0.3f},  {33, 0.8f}, {34, 0.1f}, {1, 0.1f},  {43, 100.0f / 127.0f}};
    return values;
}

struct Player {
    std::unique_ptr<VstInstance> vm;
    bool allFinite = true;

    explicit Player(VstModule& module, double rate = kRate) : vm(startVelmora(module, rate, kBlock)) {
        if (vm) {
            for (const auto& [index, value] : busySound()) vm->setParameter(index, value);
        }
    }

    // Renders `blocks` blocks, the events in the first; returns the sum of squares of both
    // channels and notes any sample that is not finite.
    double render(int32_t blocks, std::vector<MidiEvent> events = {}) {
        double energy = 0.0;
        for (int32_t b = 0; b < blocks; ++b) {
            vm->processEvents(b == 0 ? std::span<const MidiEvent>(events) : std::span<const MidiEvent>());
            vm->process(kBlock);
            for (int channel = 0; channel < 2; ++channel) {
                for (float s : vm->output(channel)) {
                    if (!std::isfinite(s)) allFinite = false;
                    energy += static_cast<double>(s) * s;
                }
            }
        }
        return energy;
    }

    // Note 64 struck, measured over 0.15 s: RMS in dB.
    double strikeAndMeasure() {
        const double energy = render(kMeasureBlocks, {MidiEvent{0, noteOnBytes(0, 64, 100)}});
        render(1, {MidiEvent{0, noteOffBytes(0, 64)}});
        return 10.0 * std::log10(energy / (2.0 * kMeasureBlocks * kBlock) + 1e-30);
    }
};

// The timeline of every case: a held note while something happens (`during`), then the good
// state back and the note released, 0.1 s, and a new note measured.
template <typename During, typename PutBack>
double playThrough(Player& p, During during, PutBack putBack) {
    during();
    p.render(kHoldBlocks, {MidiEvent{0, noteOnBytes(0, 60, 100)}});
    putBack();
    p.render(kWaitBlocks, {MidiEvent{0, noteOffBytes(0, 60)}});
    return p.strikeAndMeasure();
}

// The same timeline on a fresh instance with nothing hostile.
double referenceLevel(VstModule& module) {
    Player fresh(module);
    const double level = playThrough(fresh, [] {}, [] {});
    EXPECT_TRUE(fresh.allFinite);
    EXPECT_GT(level, -40.0) << "the reference note must sound";
    return level;
}

TEST(HostileHost, EveryParameterAtEveryHostileValueThenPutBack) {
    PrivateFolders folders;
    auto module = loadVelmora();
    const double reference = referenceLevel(*module);
    for (int32_t index = 0; index < 59; ++index) {
        for (float bad : hostileValues()) {
            Player p(*module);
            ASSERT_TRUE(p.vm);
            const float good = p.vm->getParameter(index);
            const double level = playThrough(
                p, [&] { p.vm->setParameter(index, bad); }, [&] { p.vm->setParameter(index, good); });
            ASSERT_TRUE(p.allFinite) << "index " << index << " value " << bad;
            EXPECT_NEAR(level, reference, 1.0) << "index " << index << " value " << bad;
            // A value that is not a finite number is not stored at all.
            if (!std::isfinite(bad)) {
                EXPECT_EQ(p.vm->getParameter(index), good) << index;
            }
        }
    }
}

TEST(HostileHost, EveryParameterAtOnceForASecondThenPutBack) {
    PrivateFolders folders;
    auto module = loadVelmora();
    const double reference = referenceLevel(*module);
    for (float bad : hostileValues()) {
        Player p(*module);
        ASSERT_TRUE(p.vm);
        std::vector<float> good(59);
        for (int32_t i = 0; i < 59; ++i) good[static_cast<size_t>(i)] = p.vm->getParameter(i);
        const double level = playThrough(
            p,
            [&] {
                for (int32_t i = 0; i < 59; ++i) p.vm->setParameter(i, bad);
                p.render(static_cast<int32_t>(kRate / kBlock), {MidiEvent{0, noteOnBytes(0, 48, 127)}});
            },
            [&] {
                for (int32_t i = 0; i < 59; ++i) p.vm->setParameter(i, good[static_cast<size_t>(i)]);
                p.render(1, {MidiEvent{0, noteOffBytes(0, 48)}});
            });
        ASSERT_TRUE(p.allFinite) << bad;
        EXPECT_NEAR(level, reference, 1.0) << bad;
    }
}

// ---- Chunks ---------------------------------------------------------------------------------

void putFloat(std::vector<uint8_t>& chunk, size_t slot, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (size_t b = 0; b < 4; ++b) chunk[4 + 4 * slot + b] = static_cast<uint8_t>(bits >> (8 * b));
}

float floatAt(const std::vector<uint8_t>& chunk, size_t slot) {
    uint32_t bits = 0;
    for (size_t b = 0; b < 4; ++b) bits |= static_cast<uint32_t>(chunk[4 + 4 * slot + b]) << (8 * b);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(HostileChunk, NonFiniteValuesKeepTheOldValueAndEveryOtherValueLoads) {
    PrivateFolders folders;
    auto module = loadVelmora();
    const double reference = referenceLevel(*module);
    Player source(*module);
    source.vm->setParameter(15, 0.3f);  // a chunk that differs from the busy sound in one place
    const std::vector<uint8_t> chunk = source.vm->getChunk();
    ASSERT_EQ(chunk.size(), 2052u);

    for (float bad : {std::nanf(""), -std::nanf(""), INFINITY, -INFINITY}) {
        for (size_t slot = 0; slot < 59; ++slot) {
            Player p(*module);
            const float old = p.vm->getParameter(static_cast<int32_t>(slot));
            std::vector<uint8_t> damaged = chunk;
            putFloat(damaged, slot, bad);
            p.vm->setChunk(damaged);
            for (size_t i = 0; i < 59; ++i) {
                const float expected = i == slot ? old : floatAt(chunk, i);
                ASSERT_EQ(p.vm->getParameter(static_cast<int32_t>(i)), expected) << slot << " " << i;
            }
            p.render(kHoldBlocks, {MidiEvent{0, noteOnBytes(0, 60, 100)}});
            ASSERT_TRUE(p.allFinite) << slot;
        }
    }
    // And it plays: every value in the parameter area not a number still gives the old sound.
    Player p(*module);
    std::vector<uint8_t> allBad = chunk;
    for (size_t slot = 0; slot < 59; ++slot) putFloat(allBad, slot, std::nanf(""));
    const double level = playThrough(p, [&] { p.vm->setChunk(allBad); }, [] {});
    ASSERT_TRUE(p.allFinite);
    EXPECT_NEAR(level, reference, 1.0);
}

TEST(HostileChunk, DamagedChunksThenTheGoodOneRestored) {
    PrivateFolders folders;
    auto module = loadVelmora();
    const double reference = referenceLevel(*module);
    std::vector<uint8_t> good;
    {
        Player source(*module);
        good = source.vm->getChunk();
    }
    ASSERT_EQ(good.size(), 2052u);

    std::mt19937 random(20261209u);
    std::vector<std::vector<uint8_t>> damaged;
    // One byte of the parameter area replaced, at every position.
    for (size_t at = 4; at < 240; ++at) {
        std::vector<uint8_t> c = good;
        c[at] = static_cast<uint8_t>(c[at] ^ (1u + random() % 255u));
        damaged.push_back(std::move(c));
    }
    // Values far out of range in every slot at once.
    for (float value : {1e30f, -1e30f, FLT_MAX, -1.0f, -1e-40f}) {
        std::vector<uint8_t> c = good;
        for (size_t slot = 0; slot < 59; ++slot) putFloat(c, slot, value);
        damaged.push_back(std::move(c));
    }
    // Random chunks of 240 bytes or more, half of them with a version that is read.
    for (int n = 0; n < 120; ++n) {
        std::vector<uint8_t> c(240 + random() % (2052 - 240 + 1));
        for (uint8_t& b : c) b = static_cast<uint8_t>(random());
        if (n % 2 == 0) std::copy_n(good.begin(), 4, c.begin());
        damaged.push_back(std::move(c));
    }

    for (size_t n = 0; n < damaged.size(); ++n) {
        Player p(*module);
        const double level = playThrough(p, [&] { p.vm->setChunk(damaged[n]); }, [&] { p.vm->setChunk(good); });
        ASSERT_TRUE(p.allFinite) << "damaged chunk " << n;
        EXPECT_NEAR(level, reference, 1.0) << "damaged chunk " << n;
    }
}

// ---- Patch files ----------------------------------------------------------------------------

std::string factoryPatchText() {
    const char* source = std::getenv("VELMORA_SOURCE_DIR");
    std::ifstream in(std::filesystem::path(source != nullptr ? source : VELMORA_SOURCE_DIR_FALLBACK) / "patches" /
                         "BellChime1.repatch",
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The patch text with the number of `key` replaced by `number`.
std::string withNumber(std::string text, const std::string& key, const std::string& number) {
    const std::string tag = "property=\"" + key + "\"";
    const size_t at = text.find(tag);
    if (at == std::string::npos) return text;
    const size_t open = text.find('>', at) + 1;
    const size_t close = text.find("</Value>", open);
    text.replace(open, close - open, "\n                " + number + "\n            ");
    return text;
}

std::vector<std::string> patchKeys(const std::string& text) {
    std::vector<std::string> keys;
    for (size_t at = text.find("property=\""); at != std::string::npos; at = text.find("property=\"", at + 1)) {
        const size_t start = at + 10;
        keys.push_back(text.substr(start, text.find('"', start) - start));
    }
    return keys;
}

TEST(HostilePatchFile, NumbersThatAreNoFiniteNumbersReadAsZeroAndTheRestLoads) {
    PrivateFolders folders;
    auto module = loadVelmora();
    const std::string clean = factoryPatchText();
    ASSERT_FALSE(clean.empty());
    folders.installDefaultPatch(clean);
    std::vector<float> expected(59);
    {
        auto vm = startVelmora(*module);
        for (int32_t i = 0; i < 59; ++i) expected[static_cast<size_t>(i)] = vm->getParameter(i);
    }
    const std::vector<std::string> hostile = {"nan", "-nan", "NAN", "inf", "-inf", "infinity", "1e999",
                                              "-1e999", "0x1p+200", std::string(100000, '9')};
    // vcffreq is index 14; a damaged number in it must leave every other value as the file says.
    for (const std::string& number : hostile) {
        folders.installDefaultPatch(withNumber(clean, "vcffreq", number));
        auto vm = startVelmora(*module);
        for (int32_t i = 0; i < 59; ++i) {
            const float want = i == 14 ? 0.0f : expected[static_cast<size_t>(i)];
            ASSERT_EQ(vm->getParameter(i), want) << number.substr(0, 12) << " index " << i;
        }
    }
    // Every value damaged at once, one hostile number after another: still finite and playing
    // once a value is set by the host.
    for (const std::string& number : hostile) {
        std::string text = clean;
        for (const std::string& key : patchKeys(clean)) text = withNumber(text, key, number);
        folders.installDefaultPatch(text);
        Player p(*module);
        const double level = playThrough(p, [] {}, [] {});
        ASSERT_TRUE(p.allFinite) << number.substr(0, 12);
        EXPECT_GT(level, -60.0) << number.substr(0, 12);
    }
}

TEST(HostilePatchFile, FiniteButHugeValuesAreHeldWhereTheEngineTakesThem) {
    PrivateFolders folders;
    auto module = loadVelmora();
    const std::string clean = factoryPatchText();
    // The loudest the panel allows: master volume at 127 and the sub-oscillator at 3.
    double loudest = 0.0;
    auto peakOf = [&](const std::string& text) {
        folders.installDefaultPatch(text);
        auto vm = startVelmora(*module, kRate, kBlock);
        double peak = 0.0;
        vm->processEvents(std::vector<MidiEvent>{MidiEvent{0, noteOnBytes(0, 36, 127)}});
        for (int b = 0; b < 80; ++b) {
            vm->process(kBlock);
            vm->processEvents({});
            for (float s : vm->output(0)) {
                EXPECT_TRUE(std::isfinite(s));
                peak = std::max(peak, static_cast<double>(std::fabs(s)));
            }
        }
        return peak;
    };
    loudest = peakOf(withNumber(withNumber(clean, "mastervolume", "127"), "dcosublevel", "3"));
    const double huge = peakOf(withNumber(withNumber(clean, "mastervolume", "1e6"), "dcosublevel", "1000"));
    EXPECT_LE(huge, loudest * 1.0001 + 1e-6);
    const double biggest = peakOf(withNumber(withNumber(clean, "mastervolume", "3.4e38"), "vcfreso", "-1"));
    EXPECT_LE(biggest, 8.0);
}

// ---- Sample rates ---------------------------------------------------------------------------

// Every parameter at one end, full resonance, chorus and modulation: the output at each rate.
std::vector<float> extremeRender(VstModule& module, double rate, float end) {
    auto vm = startVelmora(module, rate, 512);
    for (int32_t i = 0; i < 59; ++i) {
        if (i != 46) vm->setParameter(i, end);
    }
    vm->setParameter(15, 1.0f);
    vm->setParameter(24, 1.0f);
    vm->setParameter(43, 1.0f);
    std::vector<float> out;
    const std::vector<MidiEvent> on = {MidiEvent{0, noteOnBytes(0, 24, 127)}, MidiEvent{0, noteOnBytes(0, 60, 127)},
                                       MidiEvent{0, noteOnBytes(0, 127, 127)}, MidiEvent{0, {0xB0, 1, 127}},
                                       MidiEvent{0, {0xD0, 127, 0}}, MidiEvent{0, {0xE0, 127, 127}}};
    for (int b = 0; b < 12; ++b) {
        vm->processEvents(b == 0 ? std::span<const MidiEvent>(on) : std::span<const MidiEvent>());
        if (b == 8) {
            const std::vector<MidiEvent> off = {MidiEvent{0, noteOffBytes(0, 24)}, MidiEvent{0, noteOffBytes(0, 60)},
                                                MidiEvent{0, noteOffBytes(0, 127)}, MidiEvent{0, {0xE0, 0, 0}}};
            vm->processEvents(off);
        }
        vm->process(512);
        for (int channel = 0; channel < 2; ++channel) {
            const auto samples = vm->output(channel);
            out.insert(out.end(), samples.begin(), samples.end());
        }
    }
    return out;
}

TEST(HostSampleRate, EveryRateFrom8kTo384kRendersFiniteAndOthersAreHeldToTheNearest) {
    PrivateFolders folders;
    auto module = loadVelmora();
    for (float end : {0.0f, 1.0f}) {
        for (double rate : {8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0,
                            176400.0, 192000.0, 352800.0, 384000.0}) {
            const std::vector<float> out = extremeRender(*module, rate, end);
            float peak = 0.0f;
            for (float s : out) {
                ASSERT_TRUE(std::isfinite(s)) << rate << " " << end;
                peak = std::max(peak, std::fabs(s));
            }
            EXPECT_LE(peak, 8.0f) << rate << " " << end;
        }
        // Outside the range the plug-in renders exactly as at the nearest rate it can.
        const std::vector<float> lowest = extremeRender(*module, 8000.0, end);
        for (double rate : {1.0, 1000.0, 1500.0, 2000.0, 7999.0}) {
            EXPECT_EQ(extremeRender(*module, rate, end), lowest) << rate;
        }
        const std::vector<float> highest = extremeRender(*module, 384000.0, end);
        for (double rate : {384001.0, 768000.0, 1e6}) {
            EXPECT_EQ(extremeRender(*module, rate, end), highest) << rate;
        }
    }
}

}  // namespace
