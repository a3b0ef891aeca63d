// The synth engine: renders blocks in segments between event offsets, handles each MIDI event
// at its frame, keeps the note logic of the three play modes, and hands the parameters and
// controllers to its 16 voices once per segment. Everything that touches voices runs on the
// audio thread; other threads reach the engine only through the shared values (parameters,
// controllers, learn map) and the posted requests below.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>

#include "engine/ChordMemory.h"
#include "engine/ControllerState.h"
#include "engine/EventBuffer.h"
#include "engine/BlockEvent.h"
#include "engine/MidiLearn.h"
#include "engine/ParameterSink.h"
#include "engine/ParameterTransfer.h"
#include "engine/ParameterValues.h"
#include "voice/Chorus.h"
#include "params/ParamIndex.h"
#include "voice/ValueSmoother.h"
#include "voice/Voice.h"
#include "voice/lanes/VoicePath.h"
#include "voice/lanes/VoiceLanes.h"

class SynthEngine {
public:
    static constexpr int32_t kNumVoices = 16;
    static constexpr int32_t kNumKeys = 128;
    // Longest segment: the length of the per-sample cutoff buffer. Longer host blocks are
    // rendered as several segments.
    static constexpr int32_t kMaxSegmentFrames = 44100;

    enum PlayMode : int32_t { kMono = 0, kPoly = 1, kChord = 2 };

    // `values` are the plug-in's parameter values; `sink` receives the engine's own
    // parameter changes. Both outlive the engine.
    SynthEngine(const ParameterValues& values, ParameterSink& sink);
    SynthEngine(const SynthEngine&) = delete;
    SynthEngine& operator=(const SynthEngine&) = delete;

    // ---- Audio thread -------------------------------------------------------------------
    // Stores the events of the next block (replacing any stored before).
    void storeEvents(std::span<const BlockEvent> events) noexcept;
    // Renders one block: posted requests first, then segments between event offsets, each
    // event at its frame (offsets at or past the end at the end), then the master gain and
    // the silence and activity counters. Writes exactly `frames` samples to each buffer.
    void processBlock(float* left, float* right, int32_t frames, float sampleRate) noexcept;

    // One MIDI message, as the block loop hands it over (status is the high nibble).
    void handleMidiMessage(int32_t channel, int32_t status, int32_t data1, int32_t data2) noexcept;

    // Note logic, in the play mode in force.
    void noteOn(int32_t note, int32_t velocity) noexcept;
    void noteOff(int32_t note, int32_t velocity) noexcept;
    void allNotesOff() noexcept;
    void chordWrite() noexcept;
    int32_t heldKeyCount() const noexcept;
    int32_t quietestReleasingVoice() const noexcept;

    // ---- Any thread but the audio thread ------------------------------------------------
    // Carried out at the start of the next block.
    void requestAllNotesOff() noexcept { allNotesOffRequests.fetch_add(1, std::memory_order_release); }
    void requestChordMemory(const ChordMemory& memory) { chordMailbox.post(memory); }
    // The chord memory as the next block will see it: a posted one not yet taken, else the
    // one the audio thread holds.
    ChordMemory currentChordMemory() const;

    // ---- Shared values ------------------------------------------------------------------
    ControllerState controllers;
    MidiLearn learn;
    // Frames for which the editor's MIDI indicator stays lit; only > 0 matters.
    std::atomic<int32_t> midiActivityFrames{10};

    // ---- Inspection (tests, audio thread or a stopped engine) ---------------------------
    const Voice& voice(int32_t index) const noexcept { return voices[static_cast<size_t>(index)]; }
    const Chorus& stereoChorus() const noexcept { return chorus; }
    Voice& voice(int32_t index) noexcept { return voices[static_cast<size_t>(index)]; }
    float parameter(int32_t index) const noexcept { return parameters[static_cast<size_t>(index)]; }
    int32_t currentPlayMode() const noexcept { return playMode; }
    int32_t currentPortamentoMode() const noexcept { return portamentoMode; }
    double currentPortamentoTime() const noexcept { return portamentoTime; }
    double currentPitchBend() const noexcept { return pitchBend; }
    double currentModWheel() const noexcept { return modWheel; }
    double currentAftertouch() const noexcept { return aftertouch; }
    int32_t currentSustain() const noexcept { return sustain; }
    int32_t idleFrameCount() const noexcept { return idleFrames; }
    double masterVolume() const noexcept { return masterSmoother.value; }
    const ChordMemory& chordMemory() const noexcept { return chord; }
    // The code that renders the voices (VELMORA_VOICE_PATH or the processor's best at
    // construction). Setting it: audio thread or a stopped engine; a path the processor
    // lacks is refused.
    VoicePath currentVoicePath() const noexcept { return voicePath; }
    bool useVoicePath(VoicePath path) noexcept;
    // Segments rendered by a lane kernel so far.
    int64_t laneSegmentCount() const noexcept { return laneSegments; }
    // Sets the chord memory directly; audio thread or a stopped engine.
    void setChordMemory(const ChordMemory& memory) noexcept;
    int32_t noteVelocityOf(int32_t key) const noexcept { return noteVelocity[static_cast<size_t>(key)]; }
    // The engine's smoothers, for the tests that watch for subnormal state.
    const TransferSmoothers& parameterSmoothers() const noexcept { return transferSmoothers; }
    const ValueSmoother& cutoffCurveSmoother() const noexcept { return cutoffSmoother; }
    const ValueSmoother& masterVolumeSmoother() const noexcept { return masterSmoother; }

private:
    void takePostedRequests() noexcept;
    void takeInitialPlayState() noexcept;
    void renderSegment(float* left, float* right, int32_t frames) noexcept;
    void renderSegmentPart(float* left, float* right, int32_t frames) noexcept;
    void updateEngineState() noexcept;
    void renderVoices(float* left, float* right, int32_t frames) noexcept;
    bool renderVoicesInLanes(float* left, float* right, int32_t frames, int32_t count) noexcept;
    void handEngineValues(Voice& v) noexcept;
    void fillCutoffCurve(int32_t frames) noexcept;
    void applyMasterGainAndMeasureSilence(float* left, float* right, int32_t frames) noexcept;
    void handleControlChange(int32_t controller, int32_t value) noexcept;
    void noteOffFromMidi(int32_t note) noexcept;
    void reset() noexcept;

    // Note logic of each play mode.
    void applyEffectivePlayMode() noexcept;
    void noteOnMono(int32_t note, int32_t velocity) noexcept;
    void noteOnPoly(int32_t note, int32_t velocity) noexcept;
    void noteOnChord(int32_t note, int32_t velocity) noexcept;
    void noteOffMono(int32_t note) noexcept;
    void noteOffPoly(int32_t note) noexcept;
    void noteOffChord(int32_t note) noexcept;
    void pedalRelease() noexcept;
    int32_t mostRecentHeldKey() const noexcept;
    int32_t pickPolyVoice(int32_t note) const noexcept;
    int32_t chordVoiceCount() const noexcept;
    void recordNoteOrder(int32_t note, int32_t velocity) noexcept;
    void startNote(Voice& v, int32_t note, int32_t velocity) noexcept;
    void glideNote(Voice& v, int32_t note, int32_t velocity, bool restartEnvelope) noexcept;
    void releaseVoice(Voice& v, int32_t note) noexcept;
    int32_t keptVelocity() const noexcept;
    void publishChordMemory() noexcept;

    const ParameterValues& values;
    ParameterSink& sink;

    // Parameter copy of the last segment, indexed by parameter index.
    std::array<float, param::kCopySize> parameters{};
    double sampleRate = 44100.0;
    double pitchBend = 0.0;   // 0..1, centre 0.5
    double modWheel = 0.0;    // 0..1
    double aftertouch = 0.0;  // 0..1
    int32_t sustain = 0;
    int32_t previousSustain = 0;
    double portamentoTime = 0.0;  // 0..127
    int32_t portamentoMode = 0;
    int32_t playMode = kMono;
    int32_t previousPlayMode = kPoly;
    bool playStateTaken = false;  // set by the first block, before its first events

    // Note state.
    std::array<int32_t, kNumKeys> noteVelocity{};
    std::array<int32_t, kNumKeys> noteOrder{};
    int32_t noteCounter = 0;
    double lastVelocity = 0.0;
    ChordMemory chord;

    std::array<Voice, kNumVoices> voices;
    VoicePath voicePath = VoicePath::scalar;
    LaneRenderer lanesRenderer = nullptr;
    int64_t laneSegments = 0;
    VoiceLanes lanes;  // the voices of a segment in lanes; only while the segment renders
    Chorus chorus;

    // Block state.
    EventBuffer events;
    int32_t idleFrames = 0;
    ValueSmoother masterSmoother;
    TransferSmoothers transferSmoothers;
    ValueSmoother cutoffSmoother;  // per-sample smoothing of vcffreq shared by all voices
    std::array<float, kMaxSegmentFrames> cutoffCurve{};

    // Posted requests.
    std::atomic<uint32_t> allNotesOffRequests{0};
    uint32_t allNotesOffHandled = 0;
    ChordMemoryMailbox chordMailbox;
    std::atomic<uint32_t> chordGenerationTaken{0};
    // The audio thread's chord memory, published for readers on other threads.
    std::atomic<int32_t> publishedChordCount{3};
    std::array<std::atomic<int32_t>, ChordMemory::kMaxNotes> publishedChordNotes{};
};
