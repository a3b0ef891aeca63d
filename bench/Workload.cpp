// The bench's workloads; see Workload.h.
#include "Workload.h"

#include <cmath>

namespace {

constexpr int kVelocity = 100;
// A legato run plays eight notes a second; each new key goes down 5 ms before the last one is
// let go, so mono mode glides without retriggering.
constexpr double kLegatoNoteSeconds = 0.125;
// At 44100 Hz, llround gives 5513 frames per note (from 5512.5) and 221 frames of overlap (from
// 220.5).
constexpr double kLegatoOverlapSeconds = 0.005;

// Held-chord workloads default to the sixteen keys, with one voice per key.
Workload heldChord(std::string name, std::string description, BenchPatch patch, double rateHz, int32_t block) {
    Workload w;
    w.name = std::move(name);
    w.description = std::move(description);
    w.sampleRateHz = rateHz;
    w.blockFrames = block;
    w.patch = patch;
    w.play = BenchPlay::heldChord;
    w.keys = sixteenKeys();
    w.voices = static_cast<int>(w.keys.size());
    return w;
}

std::vector<Workload> makeWorkloads() {
    std::vector<Workload> all;
    all.push_back(heldChord("poly16", "16 held notes, the built-in defaults (Init Patch)", BenchPatch::velmoraDefault, 44100.0, 512));
    all.push_back(heldChord("poly16-heavy", "16 held notes, heavy patch", BenchPatch::heavy, 44100.0, 512));

    // The helper's sixteen keys and voice count are replaced after the fact, leaving a single held
    // note, key 57.
    Workload one = heldChord("note1", "1 held note, heavy patch", BenchPatch::heavy, 44100.0, 512);
    one.keys = {57};
    one.voices = 1;
    all.push_back(one);

    Workload legato;
    legato.name = "mono-legato";
    legato.description = "mono mode, legato run with portamento";
    legato.patch = BenchPatch::monoLegato;
    legato.play = BenchPlay::legatoRun;
    legato.keys = {48, 50, 52, 53, 55, 57, 59, 60, 62, 60, 59, 57, 55, 53, 52, 50};
    legato.voices = 1;
    // Main still lets the peer play this when the peer is another Velmora build.
    legato.velmoraOnly = true;
    all.push_back(legato);

    all.push_back(heldChord("poly16-96k", "16 held notes, heavy patch, 96 kHz", BenchPatch::heavy, 96000.0, 512));
    // Adds poly16-block32, -block64, -block128 and -block1024, all heavy at 44100 Hz.
    for (int32_t block : {32, 64, 128, 1024}) {
        all.push_back(heldChord("poly16-block" + std::to_string(block),
                                "16 held notes, heavy patch, blocks of " + std::to_string(block),
                                BenchPatch::heavy, 44100.0, block));
    }
    return all;
}

}  // namespace

const std::vector<Workload>& benchWorkloads() {
    // This is built once, on the first call, and the returned reference stays valid for the rest
    // of the program.
    static const std::vector<Workload> all = makeWorkloads();
    return all;
}

std::vector<int> sixteenKeys() {
    std::vector<int> keys;
    // Gives keys 36, 39, … 81.
    for (int k = 0; k < 16; ++k) keys.push_back(36 + 3 * k);
    return keys;
}

std::vector<TimedMidiEvent> workloadEvents(const Workload& workload, int64_t totalFrames) {
    std::vector<TimedMidiEvent> events;
    // This return also keeps the modulo below from dividing by zero.
    if (workload.keys.empty()) return events;
    if (workload.play == BenchPlay::heldChord) {
        // Held chords get no note-offs: every note sounds to the end.
        for (int key : workload.keys) events.push_back({0, noteOnBytes(0, key, kVelocity)});
        return events;
    }
    const auto noteFrames = static_cast<int64_t>(std::llround(kLegatoNoteSeconds * workload.sampleRateHz));
    const auto overlapFrames = static_cast<int64_t>(std::llround(kLegatoOverlapSeconds * workload.sampleRateHz));
    size_t index = 0;
    // Example at 44100 Hz: note i starts at i·5513 and ends at (i+1)·5513+221, which is 221 frames
    // after the next note starts. The index wraps, so the 16 keys repeat.
    for (int64_t start = 0; start < totalFrames; start += noteFrames, ++index) {
        const int key = workload.keys[index % workload.keys.size()];
        events.push_back({start, noteOnBytes(0, key, kVelocity)});
        // The last note-off can fall beyond totalFrames.
        events.push_back({start + noteFrames + overlapFrames, noteOffBytes(0, key)});
    }
    return events;
}
