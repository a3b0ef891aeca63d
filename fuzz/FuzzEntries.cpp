#include "FuzzEntries.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "plugin/VelmVST2.h"
#include "patch/HostChunk.h"
#include "patch/PatchPath.h"
#include "patch/PatchReader.h"
#include "patch/PatchWriter.h"

namespace {

VstIntPtr VSTCALLBACK fuzzHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// One instance for the whole run: building the engine per input would drown the parsing.
VelmVST2& sharedPlugin() {
    static VelmVST2* plugin = new VelmVST2(fuzzHost);
    return *plugin;
}

// Every parameter's name and display text, as a host would ask after a restore.
void showEveryParameter(VelmVST2& plugin) {
    for (VstInt32 index = 0; index < param::kNumHostParams; ++index) {
        char name[64] = {};
        char text[64] = {};
        plugin.getParameterName(index, name);
        plugin.getParameterDisplay(index, text);
        if (std::memchr(text, '\0', sizeof(text)) == nullptr) __builtin_trap();
    }
}

}  // namespace

int fuzzPatchReader(const uint8_t* data, size_t size) {
    PatchValues values{};
    if (readPatchText({data, size}, values)) {
        // Whatever was read can be written again.
        (void)writePatchText(values);
    }
    char folder[256];
    char name[256];
    folder[0] = name[0] = '\0';
    splitPatchPath(std::string_view(reinterpret_cast<const char*>(data), size), folder, name);
    return 0;
}

int fuzzSetChunk(const uint8_t* data, size_t size) {
    VelmVST2& plugin = sharedPlugin();
    std::vector<uint8_t> chunk(data, data + size);
    plugin.setChunk(chunk.empty() ? nullptr : chunk.data(), static_cast<VstInt32>(chunk.size()));
    void* written = nullptr;
    if (plugin.getChunk(&written) != static_cast<VstInt32>(kChunkSize) || written == nullptr) __builtin_trap();
    showEveryParameter(plugin);
    return 0;
}

int fuzzImportSysex(const uint8_t* data, size_t size) {
    VelmVST2& plugin = sharedPlugin();
    plugin.importSysexBytes({data, size});
    showEveryParameter(plugin);
    return 0;
}

namespace {

// Reads the input a byte at a time; zeros once it is used up.
class ByteReader {
public:
    ByteReader(const uint8_t* bytes, size_t count) noexcept : data(bytes), size(count) {}
    bool done() const noexcept { return at >= size; }
    uint32_t byte() noexcept { return at < size ? data[at++] : 0u; }
    uint32_t word() noexcept { return byte() | byte() << 8; }
    float value() noexcept {
        static constexpr float kHostile[] = {NAN, -NAN, INFINITY, -INFINITY, 1e30f, -1e30f, FLT_MAX, -FLT_MAX,
                                             -1.0f, -1e-40f, 1e-40f, 2.0f, 0.0f, 1.0f, 0.5f, 0.25f};
        const uint32_t choice = byte();
        if (choice < 128) return kHostile[choice % std::size(kHostile)];
        return std::bit_cast<float>(word() | word() << 16);
    }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

// A sound that runs through the whole voice and the chorus, with a short release so that a
// note released by all-notes-off is gone well within 0.1 s. The oscillators and LFOs restart
// with each note: free-running, the sub-oscillator's phase against the main one depends on
// everything played before, and with it the level of a note by a few dB.
void setGoodSound(VelmVST2& plugin) {
    constexpr std::pair<int32_t, float> kValues[] = {
        {6, 1.0f},  {7, 0.6f},  {8, 0.4f},  {9, 1.0f / 3.0f}, {11, 0.5f}, {12, 0.8f}, {14, 0.6f}, {15, 0.6f},
        {16, 0.4f}, {18, 0.3f}, {19, 0.5f}, {21, 0.5f},       {22, 0.0f}, {24, 1.0f}, {25, 1.0f}, {26, 0.85f},
        {28, 0.1f}, {29, 1.0f}, {30, 0.3f}, {31, 0.7f},       {32, 0.3f}, {33, 0.8f}, {34, 0.05f}, {56, 1.0f},
        {57, 1.0f}};
    for (const auto& [index, value] : kValues) plugin.setParameter(index, value);
}

struct HostileRun {
    std::unique_ptr<VelmVST2> plugin = std::make_unique<VelmVST2>(fuzzHost);
    std::vector<float> left = std::vector<float>(4096);
    std::vector<float> right = std::vector<float>(4096);

    void midi(std::initializer_list<std::array<uint8_t, 3>> messages) {
        std::vector<VstMidiEvent> events;
        for (const auto& m : messages) {
            VstMidiEvent e{};
            e.type = kVstMidiType;
            e.byteSize = sizeof(VstMidiEvent);
            for (size_t i = 0; i < 3; ++i) e.midiData[i] = static_cast<char>(m[i]);
            events.push_back(e);
        }
        std::vector<unsigned char> block(sizeof(VstEvents) + sizeof(VstEvent*) * events.size());
        auto* list = reinterpret_cast<VstEvents*>(block.data());
        list->numEvents = static_cast<VstInt32>(events.size());
        // VstEvents declares two pointers; a host allocates as many as it sends.
        VstEvent** slots = list->events;
        for (size_t i = 0; i < events.size(); ++i) slots[i] = reinterpret_cast<VstEvent*>(&events[i]);
        plugin->processEvents(list);
    }

    // Renders one block and returns the sum of squares of both channels; traps on a sample
    // that is not finite.
    double block(int32_t frames) {
        float* outputs[2] = {left.data(), right.data()};
        plugin->processReplacing(nullptr, outputs, frames);
        double energy = 0.0;
        for (int32_t i = 0; i < frames; ++i) {
            if (!std::isfinite(left[static_cast<size_t>(i)]) || !std::isfinite(right[static_cast<size_t>(i)])) {
                __builtin_trap();
            }
            energy += double(left[static_cast<size_t>(i)]) * left[static_cast<size_t>(i)] +
                      double(right[static_cast<size_t>(i)]) * right[static_cast<size_t>(i)];
        }
        return energy;
    }

    // The good state back (chunk, controllers, rate), all notes off, 0.1 s, then note 64: its
    // level in dB from 0.1 s to 0.4 s after the strike, three sweeps of the chorus, whose
    // phase runs on from whatever came before. The onset is left out because a
    // voice keeps its DC trackers while it is silent: a voice that last played, say, a 9 Hz
    // note starts its next one with a DC step that takes a few thousand frames to fade,
    // whatever values the host sent.
    double recoverAndMeasure(const std::vector<uint8_t>& goodChunk) {
        std::vector<uint8_t> chunk = goodChunk;
        plugin->setChunk(chunk.data(), static_cast<VstInt32>(chunk.size()));
        plugin->setSampleRate(44100.0f);
        midi({{0xB0, 64, 0}, {0xB0, 123, 0}, {0xE0, 0, 64}, {0xB0, 1, 0}, {0xD0, 0, 0}});
        constexpr int32_t kBlock = 128;
        for (int32_t done = 0; done < 4410; done += kBlock) {
            block(kBlock);
            midi({});
        }
        midi({{0x90, 64, 100}});
        for (int32_t done = 0; done < 4410; done += kBlock) {
            block(kBlock);
            midi({});
        }
        double energy = 0.0;
        constexpr int32_t kBlocks = 13230 / kBlock;
        for (int32_t b = 0; b < kBlocks; ++b) {
            energy += block(kBlock);
            midi({});
        }
        return 10.0 * std::log10(energy / (2.0 * kBlocks * kBlock) + 1e-30);
    }
};

struct GoodState {
    std::vector<uint8_t> chunk;
    double level = 0.0;
};

const GoodState& goodState() {
    static const GoodState state = [] {
        GoodState good;
        HostileRun fresh;
        setGoodSound(*fresh.plugin);
        void* data = nullptr;
        const VstInt32 size = fresh.plugin->getChunk(&data);
        const auto* bytes = static_cast<const uint8_t*>(data);
        good.chunk.assign(bytes, bytes + size);
        good.level = fresh.recoverAndMeasure(good.chunk);
        return good;
    }();
    return state;
}

}  // namespace

int fuzzHostileHost(const uint8_t* data, size_t size) {
    const GoodState& good = goodState();
    HostileRun run;
    std::vector<uint8_t> good2 = good.chunk;
    run.plugin->setChunk(good2.data(), static_cast<VstInt32>(good2.size()));
    ByteReader in(data, size);
    int64_t rendered = 0;
    while (!in.done() && rendered < 200000) {
        switch (in.byte() % 6) {
            case 0:
            case 1:
                run.plugin->setParameter(static_cast<VstInt32>(in.byte() % 64), in.value());
                break;
            case 2: {
                // The good chunk, cut short or with bytes replaced (the parameter area most often).
                std::vector<uint8_t> chunk = good.chunk;
                for (uint32_t n = in.byte() % 16; n > 0; --n) {
                    const uint32_t at = in.byte() < 192 ? 4 + in.byte() % 236 : in.word() % chunk.size();
                    chunk[at] = static_cast<uint8_t>(in.byte());
                }
                if (in.byte() < 32) chunk.resize(in.word() % (chunk.size() + 1));
                run.plugin->setChunk(chunk.empty() ? nullptr : chunk.data(), static_cast<VstInt32>(chunk.size()));
                break;
            }
            case 3: {
                static constexpr float kRates[] = {44100.0f, 8000.0f, 384000.0f, 1000.0f, 96000.0f, 1e6f, NAN, 11025.0f};
                run.plugin->setSampleRate(kRates[in.byte() % std::size(kRates)]);
                break;
            }
            case 4: {
                const uint8_t status = in.byte() < 128 ? 0x90 : 0x80;
                run.midi({{status, static_cast<uint8_t>(in.byte() % 128), static_cast<uint8_t>(in.byte() % 128)}});
                break;
            }
            default: {
                const int32_t frames = static_cast<int32_t>(in.word() % 4097);
                run.block(frames);
                run.midi({});
                rendered += frames;
                break;
            }
        }
    }
    run.block(512);
    const double level = run.recoverAndMeasure(good.chunk);
    const SynthEngine& engine = run.plugin->synthEngine();
    if (engine.nonFiniteBlockCount() != 0 || engine.healedStateCount() != 0) __builtin_trap();
    if (std::fabs(level - good.level) > 1.0) __builtin_trap();
    return 0;
}
