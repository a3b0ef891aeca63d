// Note logic, grouped by play mode: which voice plays a note, glides and envelope restarts,
// the sustain pedal, stealing and the chord memory.
#include <gtest/gtest.h>

#include <cmath>

#include "support/PluginHarness.h"

namespace {

using testing_support::PluginHarness;
using testing_support::controllerAt;
using testing_support::noteOffAt;
using testing_support::noteOnAt;

// Voice frequencies are compared after rounding these to float.
constexpr double kNote60Hz = 4000000.0 / 15289;
constexpr double kNote64Hz = 4000000.0 / 12135;

// A stage that no start sets: seeing it replaced by 0 shows the envelope restarted.
constexpr int32_t kRunningStage = 3;

class NoteLogic : public ::testing::Test {
protected:
    // Handles the events in a block of no frames: the note logic runs, nothing renders, so
    // the voice state seen afterwards is what the note logic left.
    void play(std::initializer_list<testing_support::TestMidi> events) {
        plugin.send(events);
        plugin.process(0);
    }
    // Renders a segment, which takes over parameter, pedal and mode changes.
    void settle() { plugin.process(64); }
    Voice& voice(int k) { return plugin.engine().voice(k); }
    // No note start writes this stage, so a later 0 shows a restart and an unchanged 3 shows none.
    void markEnvelopesRunning() {
        for (int k = 0; k < 16; ++k) voice(k).envStage = kRunningStage;
    }
    // Parameter 38 at 0 gives play mode 0, 37 is the portamento mode and 36 the glide time;
    // settle() makes the engine take them over.
    void setMono(bool portamentoMode, float portaTime = 0.5f) {
        plugin->setParameter(38, 0.0f);
        plugin->setParameter(37, portamentoMode ? 1.0f : 0.0f);
        plugin->setParameter(36, portaTime);
        settle();
    }
    // Writes the memory directly, so tests can feed counts and offsets a chord write could not
    // make.
    void setChordMemory(int count, std::array<int32_t, 6> notes) {
        ChordMemory memory;
        memory.count = count;
        memory.notes = notes;
        plugin.engine().setChordMemory(memory);
    }

    PluginHarness plugin;
};

// ---- Poly ------------------------------------------------------------------------------

TEST_F(NoteLogic, PolyARepeatedNoteReusesItsVoice) {
    play({noteOnAt(0, 60), noteOnAt(0, 62)});
    EXPECT_EQ(60.0, voice(0).noteNumber);
    EXPECT_EQ(62.0, voice(1).noteNumber);
    markEnvelopesRunning();
    // A repeated key restarts its own voice with the new velocity instead of taking voice 2.
    play({noteOnAt(0, 60, 50)});
    EXPECT_EQ(0, voice(0).envStage);
    EXPECT_NEAR(50 / 127.0, voice(0).velocity, 1e-12);
    EXPECT_FALSE(voice(2).active);
}

TEST_F(NoteLogic, PolyNotesTakeTheLowestIdleVoiceAndPlayTheirDividerFrequency) {
    // The event at offset 10 is handled even in a block of no frames.
    play({noteOnAt(0, 60), noteOnAt(10, 64)});
    EXPECT_TRUE(voice(0).active);
    EXPECT_TRUE(voice(1).active);
    EXPECT_EQ(static_cast<double>(static_cast<float>(kNote60Hz)), voice(0).frequency);
    EXPECT_EQ(static_cast<double>(static_cast<float>(kNote64Hz)), voice(1).frequency);
    EXPECT_TRUE(voice(0).gateFlag);
}

TEST_F(NoteLogic, PolyA17thNoteWhileAll16AreInAttackIsNotPlayedButCountsAsHeld) {
    // One note per call fills voices 0..15 in order.
    for (int k = 0; k < 16; ++k) play({noteOnAt(0, 40 + k)});
    markEnvelopesRunning();
    // With every voice running no voice is taken, yet the key is counted as held: 17.
    play({noteOnAt(0, 90)});
    for (int k = 0; k < 16; ++k) EXPECT_EQ(40.0 + k, voice(k).noteNumber);
    EXPECT_EQ(17, plugin.engine().heldKeyCount());
}

TEST_F(NoteLogic, PolyStealingTakesTheQuietestReleasingVoiceAndTheLowerIndexOnATie) {
    for (int k = 0; k < 16; ++k) play({noteOnAt(0, 40 + k)});
    markEnvelopesRunning();
    // Voices 3 and 9 are releasing at an equal 0.2, so the lower index, 3, is stolen.
    for (int k = 0; k < 16; ++k) voice(k).ampSmoother.value = 0.5;
    voice(3).envStage = 5;
    voice(9).envStage = 5;
    voice(3).ampSmoother.value = 0.2;
    voice(9).ampSmoother.value = 0.2;
    voice(12).envStage = 4;
    voice(12).ampSmoother.value = 0.3;
    EXPECT_EQ(3, plugin.engine().quietestReleasingVoice());
    play({noteOnAt(0, 90)});
    EXPECT_EQ(90.0, voice(3).noteNumber);
    EXPECT_EQ(0, voice(3).envStage);
    // With voice 3 now restarted, voice 9 is made the quietest releasing voice and takes the next
    // note.
    voice(9).ampSmoother.value = 0.1;
    play({noteOnAt(0, 91)});
    EXPECT_EQ(91.0, voice(9).noteNumber);
}

TEST_F(NoteLogic, PolyThePedalHoldsReleasedKeysUntilItComesUp) {
    // The pedal event is handled here but only takes effect at the next segment, hence settle().
    play({noteOnAt(0, 60), controllerAt(0, 64, 127)});
    settle();
    // Under the pedal a key release only marks the voice, leaving its gate at 1.
    play({noteOffAt(0, 60)});
    EXPECT_NE(5, voice(0).envStage);
    EXPECT_TRUE(voice(0).releasePending);
    EXPECT_EQ(1.0, voice(0).gate);
    play({controllerAt(0, 64, 0)});
    EXPECT_TRUE(voice(0).releasePending);  // the pedal is taken over at the next segment
    settle();
    EXPECT_EQ(5, voice(0).envStage);
    EXPECT_EQ(0.0, voice(0).gate);
    EXPECT_FALSE(voice(0).gateFlag);
}

TEST_F(NoteLogic, PolyAllNotesOffUnderThePedalWaitsForThePedal) {
    // 100 is at or above the threshold of 64, so the pedal is down.
    play({noteOnAt(0, 60), noteOnAt(0, 64), noteOnAt(0, 67), controllerAt(0, 64, 100)});
    settle();
    markEnvelopesRunning();
    // All notes off clears the held keys but leaves the pedalled envelopes running.
    play({controllerAt(0, 123, 0)});
    for (int k = 0; k < 3; ++k) EXPECT_EQ(kRunningStage, voice(k).envStage) << k;
    EXPECT_EQ(0, plugin.engine().heldKeyCount());
    play({controllerAt(0, 64, 0)});
    settle();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(5, voice(k).envStage) << k;
}

TEST_F(NoteLogic, PolyPortamentoModeGlidesEachVoiceFromItsLastPitch) {
    // Portamento mode in poly play, taken over by settle().
    plugin->setParameter(37, 1.0f);
    settle();
    play({noteOnAt(0, 60)});
    play({noteOffAt(0, 60)});
    voice(0).noteNumber = 20;  // keep the next note off voice 0's key
    // Marked idle so that the next note picks voice 0, which still has its last pitch.
    voice(0).active = false;
    play({noteOnAt(0, 64)});
    // The voice glides from its previous pitch toward note 64.
    EXPECT_TRUE(voice(0).gliding);
    EXPECT_EQ(static_cast<double>(static_cast<float>(kNote64Hz)), voice(0).targetFrequency);
    EXPECT_TRUE(voice(0).gateFlag);  // a retriggered glide can be released by the pedal
    // The pedal then holds the glided note past its key release until the pedal comes up.
    play({controllerAt(0, 64, 127)});
    settle();
    play({noteOffAt(0, 64)});
    EXPECT_TRUE(voice(0).releasePending);
    play({controllerAt(0, 64, 0)});
    settle();
    EXPECT_EQ(5, voice(0).envStage);
}

// ---- Mono ------------------------------------------------------------------------------

TEST_F(NoteLogic, MonoWithoutPortamentoModeGlidesOverlappingKeysAndRestartsTheEnvelope) {
    setMono(false);
    play({noteOnAt(0, 60, 90)});
    EXPECT_FALSE(voice(0).gliding);
    EXPECT_EQ(static_cast<double>(static_cast<float>(kNote60Hz)), voice(0).frequency);
    markEnvelopesRunning();
    // An overlapping key glides to the new pitch and restarts the envelope but keeps the first
    // velocity.
    play({noteOnAt(0, 64, 30)});
    EXPECT_TRUE(voice(0).gliding);
    EXPECT_EQ(static_cast<double>(static_cast<float>(kNote64Hz)), voice(0).targetFrequency);
    EXPECT_EQ(0, voice(0).envStage);
    EXPECT_NEAR(90 / 127.0, voice(0).velocity, 1e-12);  // the phrase keeps its first velocity
    markEnvelopesRunning();
    play({noteOffAt(0, 64)});
    EXPECT_EQ(60.0, voice(0).noteNumber);
    EXPECT_EQ(0, voice(0).envStage);  // back to an earlier key: restart
    play({noteOffAt(0, 60)});
    EXPECT_EQ(5, voice(0).envStage);
    // Mono play never uses a second voice.
    EXPECT_FALSE(voice(1).active);
}

TEST_F(NoteLogic, MonoPortamentoModeGlidesDetachedNotesAndPlaysOverlapsLegato) {
    setMono(true);
    play({noteOnAt(0, 60, 80)});
    play({noteOffAt(0, 60)});
    markEnvelopesRunning();
    // A detached note glides and restarts the envelope with its own velocity.
    play({noteOnAt(0, 64, 40)});
    EXPECT_TRUE(voice(0).gliding);
    EXPECT_EQ(0, voice(0).envStage);
    EXPECT_NEAR(40 / 127.0, voice(0).velocity, 1e-12);
    markEnvelopesRunning();
    // An overlapping key only moves the target, with no restart and no velocity change.
    play({noteOnAt(0, 67, 120)});
    EXPECT_EQ(kRunningStage, voice(0).envStage);  // legato
    EXPECT_EQ(67.0, voice(0).targetNote);
    EXPECT_NEAR(40 / 127.0, voice(0).velocity, 1e-12);
    // Returning to the earlier held key leaves the envelope running in this mode.
    play({noteOffAt(0, 67)});
    EXPECT_EQ(64.0, voice(0).noteNumber);
    EXPECT_EQ(kRunningStage, voice(0).envStage);
}

TEST_F(NoteLogic, MonoReleasingANonSoundingKeyChangesNothingAudible) {
    setMono(false);
    // Three keys at offsets 0, 1 and 2 in one call; 67 sounds as the last pressed.
    play({noteOnAt(0, 60), noteOnAt(1, 64), noteOnAt(2, 67)});
    markEnvelopesRunning();
    // Releasing a key that is not sounding leaves pitch and envelope alone.
    play({noteOffAt(0, 64)});
    EXPECT_EQ(67.0, voice(0).noteNumber);
    EXPECT_EQ(kRunningStage, voice(0).envStage);
    play({noteOffAt(0, 67)});
    EXPECT_EQ(60.0, voice(0).noteNumber);  // the most recent key still down
}

TEST_F(NoteLogic, MonoPedalKeepsTheLastNoteUntilItComesUp) {
    setMono(false);
    // Value 64 puts the pedal down; 63 later lifts it.
    play({controllerAt(0, 64, 64), noteOnAt(0, 60)});
    settle();
    play({noteOffAt(0, 60)});
    EXPECT_TRUE(voice(0).releasePending);
    EXPECT_NE(5, voice(0).envStage);
    play({controllerAt(0, 64, 63)});
    settle();
    EXPECT_EQ(5, voice(0).envStage);
}

TEST_F(NoteLogic, SwitchingThePlayModeReleasesEveryNote) {
    play({noteOnAt(0, 60), noteOnAt(0, 64)});
    // The mode change is taken over at the next segment, and one frame is enough to render one.
    plugin->setParameter(38, 0.0f);
    plugin.process(1);
    EXPECT_EQ(5, voice(0).envStage);
    EXPECT_EQ(5, voice(1).envStage);
    EXPECT_EQ(0, plugin.engine().currentPlayMode());
}

// ---- Chord -----------------------------------------------------------------------------

TEST_F(NoteLogic, ChordModePlaysTheStoredOffsetsOnTheFirstVoices) {
    // Offsets 0, 4 and 7 on key 60 give notes 60, 64 and 67 on voices 0..2.
    setChordMemory(3, {0, 4, 7, 0, 0, 0});
    plugin->setParameter(47, 1.0f);
    settle();
    play({noteOnAt(0, 60)});
    EXPECT_EQ(60.0, voice(0).noteNumber);
    EXPECT_EQ(64.0, voice(1).noteNumber);
    EXPECT_EQ(67.0, voice(2).noteNumber);
    EXPECT_FALSE(voice(3).active);
    // Releasing the one key releases every voice of the chord.
    play({noteOffAt(0, 60)});
    for (int k = 0; k < 3; ++k) EXPECT_EQ(5, voice(k).envStage);
}

TEST_F(NoteLogic, ChordWriteRecordsTheHeldKeysAsOffsetsFromTheLowest) {
    plugin->setParameter(46, 1.0f);
    settle();
    // Keys arrive out of order; they are stored as offsets from the lowest, 60: 0, 4 and 7.
    play({noteOnAt(0, 64), noteOnAt(1, 60), noteOnAt(2, 67)});
    EXPECT_EQ(3, plugin.engine().chordMemory().count);
    EXPECT_EQ((std::array<int32_t, 6>{0, 4, 7, 0, 0, 0}), plugin.engine().chordMemory().notes);
    // Releasing the last key ends chord write.
    play({noteOffAt(0, 64), noteOffAt(0, 60)});
    EXPECT_EQ(1.0f, plugin->getParameter(46));
    play({noteOffAt(0, 67)});
    EXPECT_EQ(0.0f, plugin->getParameter(46));
}

TEST_F(NoteLogic, ChordWriteKeepsTheSixLowestOfEightKeys) {
    plugin->setParameter(46, 1.0f);
    settle();
    // The six lowest keys, 50..69, give offsets 0, 5, 9, 12, 16 and 19; 72 and 80 are dropped.
    play({noteOnAt(0, 72), noteOnAt(0, 50), noteOnAt(0, 55), noteOnAt(0, 59), noteOnAt(0, 62), noteOnAt(0, 66),
          noteOnAt(0, 69), noteOnAt(0, 80)});
    EXPECT_EQ(6, plugin.engine().chordMemory().count);
    EXPECT_EQ((std::array<int32_t, 6>{0, 5, 9, 12, 16, 19}), plugin.engine().chordMemory().notes);
}

TEST_F(NoteLogic, ChordCountZeroPlaysNothing) {
    setChordMemory(0, {0, 4, 7, 0, 0, 0});
    plugin->setParameter(47, 1.0f);
    settle();
    play({noteOnAt(0, 60)});
    for (int k = 0; k < 16; ++k) EXPECT_FALSE(voice(k).active) << k;
}

TEST_F(NoteLogic, AChordNoteAbove127Plays440HzAndIsStillReleased) {
    // Offset 100 on key 60 gives note 160, above 127, which plays at 440 Hz but is still released
    // with the chord.
    setChordMemory(2, {0, 100, 0, 0, 0, 0});
    plugin->setParameter(47, 1.0f);
    settle();
    play({controllerAt(0, 64, 127), noteOnAt(0, 60)});
    EXPECT_EQ(160.0, voice(1).noteNumber);
    EXPECT_EQ(440.0, voice(1).frequency);
    settle();
    play({noteOffAt(0, 60)});
    EXPECT_TRUE(voice(1).releasePending);
    play({controllerAt(0, 64, 0)});
    settle();
    EXPECT_EQ(5, voice(0).envStage);
    EXPECT_EQ(5, voice(1).envStage);
}

TEST_F(NoteLogic, DamagedChordMemoryNeverIndexesPastItsSixNotes) {
    // A count of 1000 is held to six voices, and the huge offsets fall out of range and play at
    // 440 Hz.
    setChordMemory(1000, {0, 2147483647, -2147483647, 0, 0, 0});
    plugin->setParameter(47, 1.0f);
    settle();
    play({noteOnAt(0, 60)});
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(voice(k).active) << k;
    EXPECT_FALSE(voice(6).active);
    EXPECT_EQ(440.0, voice(1).frequency);
    EXPECT_EQ(440.0, voice(2).frequency);
}

TEST_F(NoteLogic, ChordModeReturnsToAnEarlierKeyRestartingOnlyVoiceZero) {
    setChordMemory(3, {0, 4, 7, 0, 0, 0});
    plugin->setParameter(47, 1.0f);
    // A glide time is set, so a new key moves targetNote: 65 for voice 0 and 65 + 7 = 72 for voice
    // 2.
    plugin->setParameter(36, 0.3f);
    settle();
    play({noteOnAt(0, 60)});
    play({noteOnAt(0, 65)});
    EXPECT_EQ(65.0, voice(0).targetNote);
    EXPECT_EQ(72.0, voice(2).targetNote);
    markEnvelopesRunning();
    // Going back to the held key 60 restarts voice 0 only; voices 1 and 2 keep their stage.
    play({noteOffAt(0, 65)});
    EXPECT_EQ(60.0, voice(0).targetNote);
    EXPECT_EQ(0, voice(0).envStage);
    EXPECT_EQ(kRunningStage, voice(1).envStage);
    EXPECT_EQ(kRunningStage, voice(2).envStage);
}

}  // namespace
