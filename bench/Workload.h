// The bench's workloads: what each render run plays, at which rate and block size, with
// which patch. Constant descriptions, built on the main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/MidiEvent.h"

// How the instance is set up before it plays. A peer module always keeps its own default
// patch: the Velmora settings mean nothing to it.
enum class BenchPatch {
    velmoraDefault,  // whatever the plug-in holds after construction
    heavy,           // every oscillator, noise, resonance, envelope and LFO on pitch and cutoff, chorus
    monoLegato,      // mono play mode, legato portamento
};

enum class BenchPlay {
    heldChord,   // the notes start at frame 0 and are held to the end
    legatoRun,   // one note after another, each overlapping the next
};

struct Workload {
    std::string name;
    std::string description;
    double sampleRateHz = 44100.0;
    int32_t blockFrames = 512;
    BenchPatch patch = BenchPatch::velmoraDefault;
    BenchPlay play = BenchPlay::heldChord;
    std::vector<int> keys;     // held chord: the keys; legato run: the keys in turn, repeated
    int voices = 1;            // voices sounding at once, for the per-voice-sample figure
    bool velmoraOnly = false;  // the peer has no way to play it
};

// Every render workload, in the order the table lists them.
const std::vector<Workload>& benchWorkloads();

// Names that select the measurements of fresh processes rather than a render.
inline constexpr const char* kConstructionWorkload = "construct";
inline constexpr const char* kMemoryWorkload = "memory";
inline constexpr const char* kVoiceCheckWorkload = "voices";

// The 16 keys of the held chords: C2 up to A5 in minor thirds, far enough apart that every
// voice keeps its own pitch.
std::vector<int> sixteenKeys();

// The workload's events over `totalFrames` frames.
std::vector<TimedMidiEvent> workloadEvents(const Workload& workload, int64_t totalFrames);
