// What the panel's controls do to the plug-in and how they follow it: stepped parameters,
// the two wheels, the chord-memory button, reopening, and values set from other threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>
#include <cmath>
#include <thread>

#include "EditorFixture.h"
#include "editor/CSequenceFader.h"
#include "params/ParamIndex.h"

namespace {

using editor_test::EditorFixture;

TEST(EditorControls, SwitchParametersShowTheirPositionAndKnobsTheirValue) {
    EditorFixture f;
    ASSERT_TRUE(f.open());
    f.plugin->setParameter(param::dcorange, 0.99f);
    f.plugin->setParameter(param::benderrange, 0.99f);
    f.plugin->setParameter(param::dcosaw, 0.99f);
    f.plugin->setParameter(param::vcfafterdepth, 0.99f);
    f.plugin->setParameter(param::dcopulse, 1.0f / 3.0f);
    EXPECT_NE(0.99f, f.control(param::vcfafterdepth).getValue()) << "shown before the next idle";
    f.editor->idle();
    EXPECT_FLOAT_EQ(2.0f / 3.0f, f.control(param::dcorange).getValue());
    EXPECT_FLOAT_EQ(11.0f / 12.0f, f.control(param::benderrange).getValue());
    EXPECT_FLOAT_EQ(4.0f / 5.0f, f.control(param::dcosaw).getValue());
    EXPECT_FLOAT_EQ(0.99f, f.control(param::vcfafterdepth).getValue());
    EXPECT_FLOAT_EQ(1.0f / 3.0f, f.control(param::dcopulse).getValue()) << "a third lands on its step";
}

TEST(EditorControls, DraggingASteppedSliderSendsTheRawValueButMovesTheHandleInSteps) {
    EditorFixture f;
    ASSERT_TRUE(f.open());
    CControl& pulse = f.control(param::dcopulse);
    const CRect view = pulse.getViewSize();
    f.press(CPoint(view.left + 5, view.top + 40));
    const editor_test::HostCall* sent = f.lastAutomation(param::dcopulse);
    ASSERT_NE(nullptr, sent);
    EXPECT_FLOAT_EQ(sent->value, f.plugin->getParameter(param::dcopulse));
    EXPECT_NE(sent->value, pulse.getValue());
    EXPECT_FLOAT_EQ(std::floor(sent->value * 3.0f) / 3.0f, pulse.getValue());
    f.release(CPoint(view.left + 5, view.top + 40));
    EXPECT_EQ(audioMasterEndEdit, EditorFixture::hostCalls.back().opcode);
    EXPECT_EQ(param::dcopulse, EditorFixture::hostCalls.back().index);
}

TEST(EditorControls, ThePitchWheelBendsWhileHeldAndSpringsBackToTheCentre) {
    EditorFixture f;
    ASSERT_TRUE(f.open());
    CControl& wheel = f.control(param::pitchWheelPosition);
    const CPoint centre = EditorFixture::centreOf(wheel);
    const CPoint top(centre.x, centre.y - 200);
    f.press(centre);
    f.moveTo(top);
    EXPECT_EQ(16383, f.plugin->synthEngine().controllers.pitchBend.load());
    f.editor->idle();
    EXPECT_FLOAT_EQ(1.0f, wheel.getValue());
    f.release(top);
    f.editor->idle();
    EXPECT_FLOAT_EQ(0.5f, wheel.getValue());
    EXPECT_FLOAT_EQ(0.5f, f.lastAutomation(param::pitchWheelPosition)->value);
    EXPECT_EQ(8191, f.plugin->synthEngine().controllers.pitchBend.load());

    const int reported = f.automations(param::pitchWheelPosition);
    f.click(centre);
    EXPECT_EQ(reported, f.automations(param::pitchWheelPosition)) << "a click that does not move it reports nothing";

    // The wheel follows the plug-in's pitch bend, whoever moved it.
    f.plugin->synthEngine().controllers.pitchBend.store(8192);
    f.editor->idle();
    EXPECT_FLOAT_EQ(8192.0f / 16383.0f, wheel.getValue());
}

TEST(EditorControls, TheModulationWheelSetsAndFollowsTheModulationController) {
    EditorFixture f;
    ASSERT_TRUE(f.open());
    CControl& wheel = f.control(param::modWheelPosition);
    const CPoint centre = EditorFixture::centreOf(wheel);
    f.press(centre);
    f.moveTo(CPoint(centre.x, centre.y - 100));
    f.release(CPoint(centre.x, centre.y - 100));
    EXPECT_EQ(63, f.plugin->synthEngine().controllers.modWheel.load()) << "it stays where it was left";
    f.plugin->synthEngine().controllers.modWheel.store(127);
    f.editor->idle();
    EXPECT_FLOAT_EQ(1.0f, wheel.getValue());
}

TEST(EditorControls, SwitchingChordMemoryOffReleasesEveryNoteAndSwitchingItOnDoesNot) {
    EditorFixture f;
    ASSERT_TRUE(f.open());
    const CPoint button = EditorFixture::centreOf(f.control(param::chordmemory));
    constexpr int kReleaseStage = 5;
    // Plays a note, clicks the button and reports whether the note was released.
    const auto clickReleasesTheNote = [&] {
        f.playNote(60);
        f.click(button);
        f.processBlock();
        return f.plugin->synthEngine().voice(0).envStage == kReleaseStage;
    };
    const bool startsOn = f.control(param::chordmemory).getValue() == 1.0f;
    EXPECT_EQ(startsOn, clickReleasesTheNote());
    EXPECT_EQ(!startsOn, clickReleasesTheNote());
}

// The titles of the option menu as it pops up from a click on the display; chooses the entry
// titled `choice` when there is one.
std::vector<std::string> popUpMenu(EditorFixture& f, const std::string& choice = "") {
    auto& window = static_cast<OffscreenPlatformFrame&>(*f.editor->getFrame()->getPlatformFrame());
    const CPoint display = EditorFixture::centreOf(*f.editor->displayLabel());
    window.scriptPopupChoice(-1);
    f.click(display);
    std::vector<std::string> titles = window.lastPopupTitles();
    const auto entry = std::find(titles.begin(), titles.end(), choice);
    if (entry != titles.end()) {
        window.scriptPopupChoice(static_cast<int>(entry - titles.begin()));
        f.click(display);
    }
    return titles;
}

TEST(EditorControls, ReopeningKeepsTheOptionsAndShowsTheValuesSetWhileClosed) {
    EditorFixture f;
    ASSERT_TRUE(f.open());
    popUpMenu(f, "Show patch name: On");
    f.editor->close();
    EXPECT_EQ(nullptr, f.editor->controlAt(param::vcffreq));
    for (int32_t index = 0; index < param::kNumParams; ++index) f.plugin->setParameter(index, 1.0f);
    ASSERT_TRUE(f.open());
    const std::vector<std::string> titles = popUpMenu(f);
    EXPECT_NE(titles.end(), std::find(titles.begin(), titles.end(), "Show patch name: Off"));
    int shown = 0;
    for (int32_t tag = 0; tag < param::kNumParams; ++tag) {
        const bool wheel = tag == param::pitchWheelPosition || tag == param::modWheelPosition;
        if (CControl* c = f.editor->controlAt(tag); c != nullptr && !wheel) {
            EXPECT_FLOAT_EQ(1.0f, c->getValue()) << tag;
            ++shown;
        }
    }
    EXPECT_EQ(42, shown);
    // The wheels show the controllers they move.
    EXPECT_FLOAT_EQ(8192.0f / 16383.0f, f.control(param::pitchWheelPosition).getValue());
    EXPECT_FLOAT_EQ(0.0f, f.control(param::modWheelPosition).getValue());
}

// Automation and learned controllers set parameters on their own threads while the UI thread
// runs idle; the value last set is the one shown. Run under ThreadSanitizer, this also proves
// the hand-over free of data races.
TEST(EditorControls, ValuesSetOnAnotherThreadWhileIdleRunsAreShownAndTheLastOneWins) {
    EditorFixture f;
    ASSERT_TRUE(f.open());
    constexpr int kSteps = 20000;
    std::atomic<bool> done{false};
    std::thread automation([&] {
        for (int i = 1; i <= kSteps; ++i) f.plugin->setParameter(param::vcffreq, float(i) / kSteps);
        done = true;
    });
    int passes = 0;
    while (!done) {
        f.editor->idle();
        ++passes;
    }
    automation.join();
    f.editor->idle();
    EXPECT_GT(passes, 0);
    EXPECT_FLOAT_EQ(1.0f, f.control(param::vcffreq).getValue());
}

TEST(SequenceFader, APressJumpsToItsHeightWithTheTopFifteenPixelsAboveTheTravel) {
    CSequenceFader fader(CRect(10, 100, 50, 215), nullptr, 1, nullptr);
    EXPECT_DOUBLE_EQ(1.0, fader.valueAtHeight(115));
    EXPECT_DOUBLE_EQ(0.0, fader.valueAtHeight(215));
    EXPECT_DOUBLE_EQ(0.5, fader.valueAtHeight(165));
    EXPECT_GT(fader.valueAtHeight(105), 1.0);
}

}  // namespace
