// MIDI dispatch and MIDI learn, through the plug-in object.
#include <gtest/gtest.h>

#include "support/PluginHarness.h"

namespace {

using testing_support::PluginHarness;
using testing_support::TestMidi;
using testing_support::controllerAt;
using testing_support::noteOffAt;
using testing_support::noteOnAt;
using testing_support::pitchBendAt;

class MidiHandling : public ::testing::Test {
protected:
    // Sends the events and renders 64 frames by default, so the controller values are taken over
    // before the checks.
    void play(std::initializer_list<TestMidi> events, int32_t frames = 64) {
        plugin.send(events);
        plugin.process(frames);
    }
    ControllerState& controllers() { return plugin.engine().controllers; }
    MidiLearn& learn() { return plugin.engine().learn; }

    PluginHarness plugin;
};

TEST_F(MidiHandling, PitchBendExtremesAndCentre) {
    play({pitchBendAt(0, 16383)});
    EXPECT_EQ(16383, controllers().pitchBend.load());
    // The bend is kept at float precision, so the expectation is rounded to float before widening.
    EXPECT_EQ(static_cast<double>(static_cast<float>(16383 / 16384.0)), plugin.engine().currentPitchBend());
    // LSB 0 and MSB 64 give 64 * 128 = 8192, the centre, read as 0.5.
    play({{0, 0xE0, 0, 64}});
    EXPECT_EQ(8192, controllers().pitchBend.load());
    EXPECT_EQ(0.5, plugin.engine().currentPitchBend());
    play({{0, 0xE3, 0, 0}});  // any channel
    EXPECT_EQ(0.0, plugin.engine().currentPitchBend());
}

TEST_F(MidiHandling, SustainPedalThresholdIs64) {
    // 63 leaves the pedal up; 64 is the first value that puts it down.
    play({controllerAt(0, 64, 63)});
    EXPECT_EQ(0, controllers().sustainPedal.load());
    play({controllerAt(0, 64, 64)});
    EXPECT_EQ(1, controllers().sustainPedal.load());
    EXPECT_EQ(1, plugin.engine().currentSustain());
}

TEST_F(MidiHandling, ModWheelAndBothKindsOfPressure) {
    // Channel pressure of 64 reads as 64/127.
    play({controllerAt(0, 1, 127), {0, 0xD0, 64, 0}});
    EXPECT_EQ(1.0, plugin.engine().currentModWheel());
    EXPECT_EQ(static_cast<double>(static_cast<float>(64 / 127.0)), plugin.engine().currentAftertouch());
    // Key pressure on key 33 overwrites the single aftertouch value with 100.
    play({{0, 0xA5, 33, 100}});  // key pressure on any key sets the one global value
    EXPECT_EQ(100, controllers().aftertouch.load());
}

TEST_F(MidiHandling, VelocityZeroIsANoteOffAndEndsChordWriteOnTheLastKey) {
    // Parameter 46 turns chord write on.
    plugin->setParameter(46, 1.0f);
    play({noteOnAt(0, 60)});
    EXPECT_TRUE(plugin.engine().voice(0).active);
    play({noteOnAt(0, 60, 0)});
    EXPECT_EQ(5, plugin.engine().voice(0).envStage);
    // A velocity-0 note-on on the last held key ends chord write, putting parameter 46 back to 0.
    EXPECT_EQ(0.0f, plugin->getParameter(46));
}

TEST_F(MidiHandling, Controller126ReleasesNotesAndLeavesThePlayModeAlone) {
    play({noteOnAt(0, 60), noteOnAt(0, 64)});
    play({controllerAt(0, 126, 0)});
    EXPECT_EQ(5, plugin.engine().voice(0).envStage);
    EXPECT_EQ(5, plugin.engine().voice(1).envStage);
    // Parameter 38 stays at 1.0 and the play mode at 1.
    EXPECT_EQ(1.0f, plugin->getParameter(38));
    EXPECT_EQ(1, plugin.engine().currentPlayMode());
}

TEST_F(MidiHandling, ResetAndSoundOffControllersAreIgnored) {
    play({noteOnAt(0, 60), controllerAt(0, 1, 90), pitchBendAt(0, 1000)});
    // Controllers 120, 121, 122, 124, 125 and 127 change nothing, as the three checks below show.
    play({controllerAt(0, 120, 0), controllerAt(0, 121, 0), controllerAt(0, 122, 0), controllerAt(0, 124, 0),
          controllerAt(0, 125, 0), controllerAt(0, 127, 0)});
    EXPECT_NE(5, plugin.engine().voice(0).envStage);
    EXPECT_EQ(90, controllers().modWheel.load());
    EXPECT_EQ(1000, controllers().pitchBend.load());
}

TEST_F(MidiHandling, AnUnboundControllerChangesNothingButTheActivityCounter) {
    float before[59];
    for (int i = 0; i < 59; ++i) before[i] = plugin->getParameter(i);
    // Cleared so that the 4410 below, a tenth of a second at 44100 Hz, can only come from this
    // controller; the zero-frame block handles events without counting down.
    plugin.engine().midiActivityFrames.store(0);
    plugin.send({controllerAt(0, 30, 99)});
    plugin.process(0);
    for (int i = 0; i < 59; ++i) EXPECT_EQ(before[i], plugin->getParameter(i)) << i;
    EXPECT_EQ(4410, plugin.engine().midiActivityFrames.load());
}

TEST_F(MidiHandling, LearnBindsTheTouchedParameterAndRebindsToTheNextController) {
    // A parameter change while learning makes that parameter the target, and the next controller
    // binds to it and applies its value, here 64/127.
    plugin->toggleMidiLearn();
    EXPECT_TRUE(learn().isActive());
    plugin->setParameter(14, 0.3f);  // the editor touches VCF Freq
    play({controllerAt(0, 20, 64)});
    EXPECT_EQ(14, learn().binding(20));
    EXPECT_EQ(static_cast<float>(64 / 127.0), plugin->getParameter(14));
    // A second controller moves the binding from 20 to 21.
    play({controllerAt(0, 21, 127)});
    EXPECT_EQ(-1, learn().binding(20));
    EXPECT_EQ(14, learn().binding(21));
    EXPECT_EQ(1.0f, plugin->getParameter(14));
    plugin->toggleMidiLearn();
    EXPECT_EQ(14, learn().binding(21));  // a controller arrived: the binding stays
    play({controllerAt(0, 21, 0)});
    EXPECT_EQ(0.0f, plugin->getParameter(14));
}

TEST_F(MidiHandling, LearnSwitchedOffWithoutAControllerUnbindsTheTarget) {
    // The parameter bound to 20 is touched and learning is turned off with no controller arriving,
    // so the binding is removed and the target reset to -1.
    learn().setBinding(20, 14);
    plugin->toggleMidiLearn();
    plugin->setParameter(14, 0.3f);
    plugin->toggleMidiLearn();
    EXPECT_EQ(-1, learn().binding(20));
    EXPECT_EQ(-1, learn().lastChangedParameter());
}

TEST_F(MidiHandling, ABoundControllerMovedWhileLearningWithoutATargetBecomesTheTarget) {
    learn().setBinding(20, 14);
    plugin->toggleMidiLearn();
    play({controllerAt(0, 20, 10)});  // no target yet: it controls its parameter, which becomes the target
    EXPECT_EQ(14, learn().lastChangedParameter());
    EXPECT_EQ(20, learn().lastController());
    play({controllerAt(0, 33, 50)});
    // Controller 33 then takes the binding from 20.
    EXPECT_EQ(-1, learn().binding(20));
    EXPECT_EQ(14, learn().binding(33));
}

TEST_F(MidiHandling, Controllers1And64AreNeverLearnedAnd7Is) {
    plugin->toggleMidiLearn();
    plugin->setParameter(15, 0.3f);
    // Controllers 1 and 64 are skipped while learning; controller 7 binds.
    play({controllerAt(0, 1, 50), controllerAt(0, 64, 127)});
    EXPECT_EQ(-1, learn().binding(1));
    EXPECT_EQ(-1, learn().binding(64));
    play({controllerAt(0, 7, 50)});
    EXPECT_EQ(15, learn().binding(7));
}

TEST_F(MidiHandling, MapEntriesOutsideTheStoredSlotsAreIgnored) {
    // Indexes 59, 127 and -100 fall outside the 59 slots (0..58) and are ignored. The last changed
    // parameter stays 0, from the setParameter call just below.
    learn().setBinding(40, 59);
    learn().setBinding(41, 127);
    learn().setBinding(42, -100);
    plugin->setParameter(0, 0.0f);
    play({controllerAt(0, 40, 127), controllerAt(0, 41, 127), controllerAt(0, 42, 127)});
    EXPECT_EQ(0.0f, plugin->getParameter(0));
    EXPECT_EQ(0, learn().lastChangedParameter());
}

TEST_F(MidiHandling, DataBytesAreMaskedToSevenBits) {
    // Masking to 7 bits: 0xBC & 0x7F = 60 and 0xE4 & 0x7F = 100.
    play({{0, 0x90, 0xBC, 0xE4}});  // key 60, velocity 100
    EXPECT_EQ(60.0, plugin.engine().voice(0).noteNumber);
    EXPECT_NEAR(100 / 127.0, plugin.engine().voice(0).velocity, 1e-12);
}

}  // namespace
