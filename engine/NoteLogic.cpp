// Note logic: which voice plays a note in mono, poly and chord play mode, how overlapping keys
// glide and restart the envelope, how the sustain pedal defers releases, and the chord memory.
// Audio thread.
#include "engine/SynthEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A chord note: key plus offset. Notes outside 0..127 play 440 Hz. Offsets of −127..127 (chord
// write records 0..127) give every note there is; a damaged file or chunk may bring any offset,
// and the voice's key follow (envelope rates, cutoff), written for those notes, would run off
// to infinite rates with it, so the note is held to the notes such offsets give.
constexpr int64_t kLowestChordNote = -127;
constexpr int64_t kHighestChordNote = 254;

int32_t chordNote(int32_t key, int32_t offset) noexcept {
    const int64_t note = static_cast<int64_t>(key) + offset;
    return static_cast<int32_t>(std::clamp(note, kLowestChordNote, kHighestChordNote));
}

bool isKey(int32_t note) noexcept {
    return note >= 0 && note < SynthEngine::kNumKeys;
}

// The key a voice plays, as the engine compares it: its note number truncated.
int32_t voiceKey(const Voice& v) noexcept {
    const double n = std::trunc(v.noteNumber);
    if (!(n >= -2147483648.0 && n <= 2147483647.0)) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(n);
}

}  // namespace

void SynthEngine::reset() noexcept {
    for (int32_t note = 0; note < kNumKeys; ++note) noteOff(note, 0);
    for (Voice& v : voices) v.reset();
    noteVelocity.fill(0);
    noteOrder.fill(0);
    noteCounter = 0;
    lastVelocity = 0.0;
    sustain = 0;
}

int32_t SynthEngine::heldKeyCount() const noexcept {
    return static_cast<int32_t>(std::count_if(noteVelocity.begin(), noteVelocity.end(), [](int32_t v) { return v > 0; }));
}

int32_t SynthEngine::quietestReleasingVoice() const noexcept {
    int32_t chosen = -1;
    double quietest = 1e8;
    for (int32_t k = 0; k < kNumVoices; ++k) {
        const Voice& v = voices[static_cast<size_t>(k)];
        if (v.active && v.envStage >= 4 && v.smoothedAmplitude() < quietest) {
            quietest = v.smoothedAmplitude();
            chosen = k;
        }
    }
    return chosen;
}

// The most recently pressed key still down; a later key replaces the choice only with a
// strictly larger sequence number. −1 when no key is held.
int32_t SynthEngine::mostRecentHeldKey() const noexcept {
    int32_t key = -1;
    int32_t order = std::numeric_limits<int32_t>::min();
    for (int32_t n = 0; n < kNumKeys; ++n) {
        if (noteVelocity[static_cast<size_t>(n)] > 0 && (key < 0 || noteOrder[static_cast<size_t>(n)] > order)) {
            key = n;
            order = noteOrder[static_cast<size_t>(n)];
        }
    }
    return key;
}

// Chord mode plays the first `count` voices; a count from a damaged file stays within 0..6.
int32_t SynthEngine::chordVoiceCount() const noexcept {
    return std::clamp(chord.count, 0, ChordMemory::kMaxNotes);
}

int32_t SynthEngine::keptVelocity() const noexcept {
    return static_cast<int32_t>(lastVelocity);
}

void SynthEngine::recordNoteOrder(int32_t note, int32_t velocity) noexcept {
    noteVelocity[static_cast<size_t>(note)] = velocity;
    noteOrder[static_cast<size_t>(note)] = noteCounter;
    ++noteCounter;
}

void SynthEngine::startNote(Voice& v, int32_t note, int32_t velocity) noexcept {
    v.startRetrigger(note, velocity);
}

// A glide that restarts the envelope is a retriggered start: it sets the gate flag, so the
// sustain pedal can release the note again (a plain glide leaves the flag as it is).
void SynthEngine::glideNote(Voice& v, int32_t note, int32_t velocity, bool restartEnvelope) noexcept {
    v.startGlide(note, velocity, restartEnvelope);
    if (restartEnvelope) v.gateFlag = true;
}

void SynthEngine::releaseVoice(Voice& v, int32_t note) noexcept {
    v.gateFlag = false;
    v.release(note);
}

// Chord mode is in force while chord mode is on and chord write is off, as the copies of the
// last segment say; otherwise the mode the last segment took from the poly switch holds.
void SynthEngine::applyEffectivePlayMode() noexcept {
    if (parameters[param::chordmode] > 0.0f && parameters[param::chordmemory] == 0.0f) playMode = kChord;
}

void SynthEngine::noteOn(int32_t note, int32_t velocity) noexcept {
    if (!isKey(note)) return;
    applyEffectivePlayMode();
    switch (playMode) {
        case kMono: noteOnMono(note, velocity); break;
        case kPoly: noteOnPoly(note, velocity); break;
        default: noteOnChord(note, velocity); break;
    }
}

// Any note-off is accepted, also for keys that are not down; a note outside 0..127 (a chord
// voice beyond the top key, released by the pedal) has no key to clear but still releases.
void SynthEngine::noteOff(int32_t note, int32_t /*velocity*/) noexcept {
    if (isKey(note)) noteVelocity[static_cast<size_t>(note)] = 0;
    applyEffectivePlayMode();
    switch (playMode) {
        case kMono: noteOffMono(note); break;
        case kPoly: noteOffPoly(note); break;
        default: noteOffChord(note); break;
    }
}

void SynthEngine::allNotesOff() noexcept {
    for (int32_t note = 0; note < kNumKeys; ++note) noteOff(note, 0);
}

// Mono: voice 0 only. Without portamento mode a detached note starts afresh and an overlapping
// one glides with the envelope restarting and the phrase's first velocity; with portamento
// mode every detached note glides from wherever voice 0 was, and overlapping ones are legato.
void SynthEngine::noteOnMono(int32_t note, int32_t velocity) noexcept {
    recordNoteOrder(note, velocity);
    const int32_t held = heldKeyCount();
    Voice& v = voices[0];
    if (portamentoMode == 0) {
        if (held == 1) {
            startNote(v, note, velocity);
            lastVelocity = velocity;
        } else {
            glideNote(v, note, keptVelocity(), true);
        }
    } else if (held <= 1) {
        glideNote(v, note, velocity, true);
        lastVelocity = velocity;
    } else {
        glideNote(v, note, keptVelocity(), false);
    }
    v.releasePending = false;
}

void SynthEngine::noteOffMono(int32_t note) noexcept {
    const int32_t key = mostRecentHeldKey();
    Voice& v = voices[0];
    if (key >= 0) {
        // Returning to an earlier key restarts the envelope; releasing a key other than the
        // sounding one changes nothing audible.
        const bool restart = portamentoMode == 0 && v.noteNumber != static_cast<double>(key);
        glideNote(v, key, keptVelocity(), restart);
    } else if (sustain != 0) {
        v.releasePending = true;
    } else {
        releaseVoice(v, note);
    }
}

// Poly: the voice already on the note, else the lowest idle voice, else the quietest voice in
// sustain or release, else none (the key still counts as held).
int32_t SynthEngine::pickPolyVoice(int32_t note) const noexcept {
    int32_t chosen = -1;
    for (int32_t k = 0; k < kNumVoices; ++k) {
        if (voiceKey(voices[static_cast<size_t>(k)]) == note) chosen = k;
    }
    if (chosen >= 0) return chosen;
    for (int32_t k = 0; k < kNumVoices; ++k) {
        if (!voices[static_cast<size_t>(k)].active) return k;
    }
    return quietestReleasingVoice();
}

void SynthEngine::noteOnPoly(int32_t note, int32_t velocity) noexcept {
    noteVelocity[static_cast<size_t>(note)] = velocity;
    const int32_t k = pickPolyVoice(note);
    if (k < 0) return;
    Voice& v = voices[static_cast<size_t>(k)];
    if (portamentoMode == 0) startNote(v, note, velocity);
    else glideNote(v, note, velocity, true);
    v.releasePending = false;
}

void SynthEngine::noteOffPoly(int32_t note) noexcept {
    for (Voice& v : voices) {
        if (voiceKey(v) != note) continue;
        if (sustain != 0) v.releasePending = true;
        else releaseVoice(v, note);
    }
}

// Chord: voices 0..count−1 play the key plus each stored offset, with the mono phrase rules.
void SynthEngine::noteOnChord(int32_t note, int32_t velocity) noexcept {
    recordNoteOrder(note, velocity);
    const int32_t held = heldKeyCount();
    for (int32_t k = 0; k < chordVoiceCount(); ++k) {
        Voice& v = voices[static_cast<size_t>(k)];
        const int32_t voiceNote = chordNote(note, chord.notes[static_cast<size_t>(k)]);
        if (portamentoMode == 0) {
            if (held == 1) {
                startNote(v, voiceNote, velocity);
                lastVelocity = velocity;
            } else {
                glideNote(v, voiceNote, keptVelocity(), true);
            }
        } else if (held <= 1) {
            glideNote(v, voiceNote, velocity, true);
            lastVelocity = velocity;
        } else {
            glideNote(v, voiceNote, keptVelocity(), false);
        }
        v.releasePending = false;
    }
}

void SynthEngine::noteOffChord(int32_t note) noexcept {
    const int32_t key = mostRecentHeldKey();
    for (int32_t k = 0; k < chordVoiceCount(); ++k) {
        Voice& v = voices[static_cast<size_t>(k)];
        if (key >= 0) {
            // Compared anew for each voice, after the voices before it moved: with a first
            // offset of 0 only voice 0 restarts when the chord returns to an earlier key.
            const bool restart = portamentoMode == 0 && voices[0].noteNumber != static_cast<double>(key);
            glideNote(v, chordNote(key, chord.notes[static_cast<size_t>(k)]), keptVelocity(), restart);
        } else if (sustain != 0) {
            v.releasePending = true;
        } else {
            releaseVoice(v, note);
        }
    }
}

// Pedal up: every voice whose key was released under the pedal is released now, through the
// note-off of the current play mode.
void SynthEngine::pedalRelease() noexcept {
    for (Voice& v : voices) {
        if (v.gateFlag && v.releasePending) noteOff(voiceKey(v), 0);
    }
}

// The lowest six held keys become the chord, as offsets from the lowest of them.
void SynthEngine::chordWrite() noexcept {
    int32_t recorded = 0;
    int32_t base = 0;
    for (int32_t n = 0; n < kNumKeys && recorded < ChordMemory::kMaxNotes; ++n) {
        if (noteVelocity[static_cast<size_t>(n)] == 0) continue;
        if (recorded == 0) base = n;
        chord.notes[static_cast<size_t>(recorded)] = n - base;
        ++recorded;
    }
    chord.count = recorded;
    publishChordMemory();
}
