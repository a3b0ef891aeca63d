#include "MenuTestFixture.h"
#include "params/ParamIndex.h"

namespace {

using menutest::MenuTest;

class StatusLineTest : public MenuTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(plugin->LoadPatch(savePatchAs("Bell.repatch").c_str()));
        commands.rebuildMenu();
        status.statusMode = kStatusNormal;
    }
    std::string valueText(int32_t index) {
        char text[256] = {};
        plugin->getParameterDisplay(index, text);
        return text;
    }
};

TEST_F(MenuTest, VersionTextRunsOnceThenTheDarkLabelClearsFirst) {
    ASSERT_TRUE(plugin->LoadPatch(savePatchAs("Bell.repatch").c_str()));
    passes(1);
    EXPECT_EQ(shown(), "");
    passes(StatusDisplay::kVersionPasses);
    EXPECT_EQ(shown(), sizeof(void*) == 8 ? "Velmora V1.0.2 64-bit" : "Velmora V1.0.2 32-bit");
    passes(1);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(std::string(displayHighlight.getText()), versionText());
    passes(StatusDisplay::kVersionEndingPasses - 1);
    EXPECT_EQ(status.statusMode, kStatusNormal);
    passes(1);
    EXPECT_EQ(shown(), "      Bell");
    EXPECT_EQ(std::string(displayHighlight.getText()), "      Bell");
}

TEST_F(StatusLineTest, NormalLineShowsThePaddedNameAndTheTouchedParameter) {
    passes(1);
    EXPECT_EQ(shown(), "      Bell");
    status.lastTouchedParam = param::lforate;
    passes(1);
    EXPECT_EQ(shown(), "      Bell | LFO Rate: " + valueText(param::lforate));
    status.showPatchName = 0;
    passes(1);
    EXPECT_EQ(shown(), "LFO Rate: " + valueText(param::lforate));
    status.lastTouchedParam = 44;  // a wheel has no name
    passes(1);
    EXPECT_EQ(shown(), "      Bell");
}

TEST_F(StatusLineTest, OnlyTheLastExtensionIsCutAndLongNamesAreNot) {
    for (const auto& [file, line] : {std::pair{"My.Warm.Pad.repatch", "My.Warm.Pad"}, {"NoDot", "     NoDot"},
                                     {"A Rather Long Name.repatch", "A Rather Long Name"}}) {
        ASSERT_TRUE(plugin->LoadPatch(savePatchAs(file).c_str()));
        passes(1);
        EXPECT_EQ(shown(), line);
    }
}

TEST_F(StatusLineTest, MidiLearnFromTheMenuToAControllerAndBack) {
    commands.executeCommand(commands.menuIndexMidiLearn);
    passes(1);
    EXPECT_EQ(shown(), "Touch a parameter");
    EXPECT_EQ(menu.getEntry(commands.menuIndexMidiLearn)->getTitle(), "Midi Learn: On");

    plugin->setParameter(param::vcffreq, 0.5f);  // a panel edit or host automation
    status.tickCount = 2;
    passes(1);
    EXPECT_EQ(shown(), "Midi Learn: N/A -> VCF Freq");
    status.tickCount = 3;
    passes(1);
    EXPECT_EQ(shown(), "Midi Learn  N/A -> VCF Freq");

    // Two controllers arrive from the host's MIDI; the parameter keeps the last one.
    host.send({testing_support::controllerAt(0, 21, 100), testing_support::controllerAt(1, 7, 64)});
    host.process(64);
    status.tickCount = 0;
    passes(1);
    EXPECT_EQ(shown(), "Midi Learn: CC # 7 -> VCF Freq");
    EXPECT_FLOAT_EQ(plugin->getParameter(param::vcffreq), 64.0f / 127.0f);

    commands.executeCommand(commands.menuIndexMidiLearn);
    passes(1);
    EXPECT_EQ(menu.getEntry(commands.menuIndexMidiLearn)->getTitle(), "Midi Learn: Off");
    EXPECT_EQ(shown(), "      Bell | VCF Freq: " + valueText(param::vcffreq));
    host.send({testing_support::controllerAt(0, 7, 127)});
    host.process(64);
    EXPECT_FLOAT_EQ(plugin->getParameter(param::vcffreq), 1.0f);
}

TEST_F(StatusLineTest, LearnSwitchedOffUntouchedRemovesOnlyTheTouchedControllersBinding) {
    plugin->synthEngine().learn.setBinding(7, param::vcffreq);
    plugin->synthEngine().learn.setBinding(9, param::vcffreq);
    commands.executeCommand(commands.menuIndexMidiLearn);
    plugin->setParameter(param::vcffreq, 0.5f);
    passes(1);
    EXPECT_EQ(shown(), "Midi Learn: CC # 7 -> VCF Freq");  // the lower of two controllers
    commands.executeCommand(commands.menuIndexMidiLearn);
    EXPECT_EQ(plugin->synthEngine().learn.binding(7), -1);
    EXPECT_EQ(plugin->synthEngine().learn.binding(9), param::vcffreq);

    commands.executeCommand(commands.menuIndexMidiLearn);
    commands.executeCommand(commands.menuIndexMidiLearn);
    EXPECT_EQ(plugin->synthEngine().learn.binding(9), param::vcffreq);
}

TEST_F(StatusLineTest, HeldMessageEndsSoonerWhenEditsRunExtraPasses) {
    status.showText("Error saving patch!", 100);
    passes(50);  // idle passes
    for (int edit = 0; edit < 49; ++edit) surface.updateStatus();  // panel edits each run one too
    EXPECT_EQ(shown(), "Error saving patch!");
    passes(1);
    EXPECT_EQ(shown(), "Error saving patch!");  // the last pass of the hold ends it...
    passes(1);
    EXPECT_EQ(shown(), "      Bell");  // ...and the next shows the normal line
}

}  // namespace
