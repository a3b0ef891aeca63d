/*
 * Drives the status line through the menu fixture's passes after a patch named Bell has been
 * loaded. The checks cover the start-up text, which ends with the main label cleared while the
 * highlight label still holds the text; the normal line of padded patch name and last touched
 * parameter; and the MIDI learn line, whose colon follows the tick count. Test values are set
 * straight on the status object before each pass.
 */
#include "MenuTestFixture.h"
#include "params/ParamIndex.h"

namespace {

using menutest::MenuTest;

class StatusLineTest : public MenuTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(plugin->LoadPatch(savePatchAs("Bell.repatch").c_str()));
        // The menu is rebuilt after the load.
        commands.rebuildMenu();
    }
    std::string valueText(int32_t index) {
        char text[256] = {};
        // getParameterDisplay writes into a zero-filled 256-byte buffer, which is then copied into
        // the string.
        plugin->getParameterDisplay(index, text);
        return text;
    }
};

TEST_F(StatusLineTest, VersionTextRunsOnceThenTheDarkLabelClearsFirst) {
    passes(1 + StatusDisplay::kVersionPasses);
    EXPECT_EQ(shown(), sizeof(void*) == 8 ? "Velmora V1.0.2 64-bit" : "Velmora V1.0.2 32-bit");
    passes(StatusDisplay::kVersionEndingPasses);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(std::string(displayHighlight.getText()), versionText());
    passes(1);
    // One more pass after the ending passes puts the padded name in the highlight label.
    EXPECT_EQ(std::string(displayHighlight.getText()), "      Bell");
}

TEST_F(StatusLineTest, NormalLineShowsThePaddedNameAndTheTouchedParameter) {
    status.statusMode = kStatusNormal;
    status.lastTouchedParam = param::lforate;
    passes(1);
    EXPECT_EQ(shown(), "      Bell | LFO Rate: " + valueText(param::lforate));
    status.showPatchName = 0;
    passes(1);
    EXPECT_EQ(shown(), "LFO Rate: " + valueText(param::lforate));
    // With no name for the touched index, the line falls back to the padded patch name alone.
    status.lastTouchedParam = 44;  // a wheel has no name
    passes(1);
    EXPECT_EQ(shown(), "      Bell");
    ASSERT_TRUE(plugin->LoadPatch(savePatchAs("My.Warm.Pad.repatch").c_str()));
    passes(1);
    // Only the final extension is dropped, so the inner dots stay, and this name gets no padding.
    EXPECT_EQ(shown(), "My.Warm.Pad");
}

TEST_F(StatusLineTest, MidiLearnLineBlinksItsColonAndTheControllerFromTheHostBinds) {
    plugin->synthEngine().learn.setBinding(12, param::vcffreq);  // the line names the lower one
    plugin->synthEngine().learn.setBinding(9, param::vcffreq);
    commands.executeCommand(commands.menuIndexMidiLearn);
    status.statusMode = kStatusNormal;
    passes(1);
    EXPECT_EQ(shown(), "Touch a parameter");
    EXPECT_EQ(title(commands.menuIndexMidiLearn), "Midi Learn: On");
    plugin->setParameter(param::vcffreq, 0.5f);  // a panel edit or host automation
    status.tickCount = 2;
    passes(1);
    // An even tick shows the colon and an odd one a space in its place, so the colon blinks.
    EXPECT_EQ(shown(), "Midi Learn: CC # 9 -> VCF Freq");
    status.tickCount = 3;
    passes(1);
    EXPECT_EQ(shown(), "Midi Learn  CC # 9 -> VCF Freq");

    // While learning, a controller from the host rebinds the target from 9 to 5.
    host.send({testing_support::controllerAt(0, 5, 127)});
    host.process(64);
    status.tickCount = 0;
    passes(1);
    EXPECT_EQ(shown(), "Midi Learn: CC # 5 -> VCF Freq");
    // Turns learning off; controller 5 then drives the parameter to 0.
    commands.executeCommand(commands.menuIndexMidiLearn);
    host.send({testing_support::controllerAt(0, 5, 0)});
    host.process(64);
    EXPECT_EQ(plugin->getParameter(param::vcffreq), 0.0f);
}

}  // namespace
