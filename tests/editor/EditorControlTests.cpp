// What the panel's controls do to the plug-in and how they follow it: stepped parameters,
// the two wheels, the chord-memory button, reopening, and values set from other threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>

#include "EditorFixture.h"
#include "editor/CSequenceFader.h"
#include "params/ParamIndex.h"

namespace {

using editor_test::EditorFixture;

// Sets four parameters near their top and checks how each control shows them, then checks that a
// click on a stepped slider sends the raw value to the host.
TEST(EditorControls, SwitchParametersShowTheirPositionsWhileTheHostHearsTheRawValue) {
    EditorFixture f;
    ASSERT_TRUE(f.open());
    f.plugin->setParameter(param::dcorange, 0.99f);
    f.plugin->setParameter(param::benderrange, 0.99f);
    f.plugin->setParameter(param::dcosaw, 0.99f);
    f.plugin->setParameter(param::vcfafterdepth, 0.99f);
    f.editor->idle();
    // A stepped control shows floor(raw × steps) / steps: 0.99 × 3 = 2.97 gives 2/3, 0.99 × 12
    // gives 11/12 and 0.99 × 5 gives 4/5. vcfafterdepth is not stepped and shows the raw 0.99.
    EXPECT_FLOAT_EQ(2.0f / 3.0f, f.control(param::dcorange).getValue());
    EXPECT_FLOAT_EQ(11.0f / 12.0f, f.control(param::benderrange).getValue());
    EXPECT_FLOAT_EQ(4.0f / 5.0f, f.control(param::dcosaw).getValue());
    EXPECT_FLOAT_EQ(0.99f, f.control(param::vcfafterdepth).getValue());

    // A click on a stepped slider: the raw value goes out, the handle lands on a step at once.
    CControl& pulse = f.control(param::dcopulse);
    // A press and release 40 px down the slider's travel must produce exactly one automation, and
    // the edit bracket must be closed last.
    f.click(CPoint(pulse.getViewSize().left + 5, pulse.getViewSize().top + 40));
    ASSERT_EQ(1u, f.automations(param::dcopulse).size());
    const float sent = f.automations(param::dcopulse).front();
    EXPECT_FLOAT_EQ(sent, f.plugin->getParameter(param::dcopulse));
    EXPECT_NE(sent, pulse.getValue());
    // The handle shows the step at or below the raw value, so the two differ unless the raw value
    // falls exactly on a step.
    EXPECT_FLOAT_EQ(std::floor(sent * 3.0f) / 3.0f, pulse.getValue());
    EXPECT_EQ(audioMasterEndEdit, EditorFixture::hostCalls.back().opcode);
}

TEST(EditorControls, ThePitchWheelSpringsBackToTheCentreAndTheModulationWheelStays) {
    EditorFixture f;
    ASSERT_TRUE(f.open());
    ControllerState& controllers = f.plugin->synthEngine().controllers;
    const CPoint pitch = EditorFixture::centreOf(f.control(param::pitchWheelPosition));
    f.press(pitch);
    // Moving 200 px up goes past the end of the travel, so the bend saturates at 16383, the 14-bit
    // maximum.
    f.moveTo(CPoint(pitch.x, pitch.y - 200));
    EXPECT_EQ(16383, controllers.pitchBend.load());
    f.editor->idle();
    // On release the wheel springs back to 0.5, reports that to the host, and sets the bend to
    // 8191.
    f.release(CPoint(pitch.x, pitch.y - 200));
    f.editor->idle();
    EXPECT_FLOAT_EQ(0.5f, f.control(param::pitchWheelPosition).getValue());
    EXPECT_FLOAT_EQ(0.5f, f.automations(param::pitchWheelPosition).back());
    EXPECT_EQ(8191, controllers.pitchBend.load());
    const std::size_t reported = f.automations(param::pitchWheelPosition).size();
    // A click that starts and ends at the centre does not move the wheel, so it adds no
    // automation.
    f.click(pitch);
    EXPECT_EQ(reported, f.automations(param::pitchWheelPosition).size()) << "a click that does not move it";

    const CPoint mod = EditorFixture::centreOf(f.control(param::modWheelPosition));
    f.press(mod);
    // The modulation wheel has no spring and keeps the 63 it was moved to after release.
    f.moveTo(CPoint(mod.x, mod.y - 100));
    f.release(CPoint(mod.x, mod.y - 100));
    EXPECT_EQ(63, controllers.modWheel.load());

    // Both follow the controllers, whoever moved them.
    controllers.pitchBend.store(8192);
    controllers.modWheel.store(127);
    f.editor->idle();
    EXPECT_FLOAT_EQ(8192.0f / 16383.0f, f.control(param::pitchWheelPosition).getValue());
    EXPECT_FLOAT_EQ(1.0f, f.control(param::modWheelPosition).getValue());
}

TEST(EditorControls, SwitchingChordMemoryOffReleasesEveryNoteAndSwitchingItOnDoesNot) {
    EditorFixture f;
    ASSERT_TRUE(f.open());
    // Plays middle C, toggles the button, renders a block, and reports whether voice 0 has entered
    // stage 5.
    const auto clickReleasesTheNote = [&] {
        f.playNote(60);
        f.click(EditorFixture::centreOf(f.control(param::chordmemory)));
        f.processBlock();
        return f.plugin->synthEngine().voice(0).envStage == 5;  // release
    };
    const bool startsOn = f.control(param::chordmemory).getValue() == 1.0f;
    // Each click toggles the button. If it starts on, the first click turns it off and releases
    // the note while the second does not; if it starts off, the results swap.
    EXPECT_EQ(startsOn, clickReleasesTheNote());
    EXPECT_EQ(!startsOn, clickReleasesTheNote());
}

TEST(EditorControls, ReopeningKeepsTheOptionsAndShowsTheValuesSetWhileClosed) {
    EditorFixture f;
    ASSERT_TRUE(f.open());
    const CPoint display = EditorFixture::centreOf(*f.editor->displayLabel());
    // The offscreen window records the titles of each pop-up and dismisses it unless a choice was
    // scripted.
    f.click(display);  // the pop-up lists the entries and is dismissed
    const std::vector<std::string> before = f.window().lastPopupTitles();
    const auto showName = std::find(before.begin(), before.end(), "Show patch name: On");
    ASSERT_NE(before.end(), showName);
    // The choice is taken at the entry's position in the list; the next click on the display opens
    // the pop-up and picks it.
    f.window().scriptPopupChoice(static_cast<int>(showName - before.begin()));
    f.click(display);
    f.editor->close();
    // Every parameter is set to 1.0 while no editor exists, so the reopened panel must pick the
    // values up when it is built.
    for (int32_t index = 0; index < param::kNumParams; ++index) f.plugin->setParameter(index, 1.0f);

    ASSERT_TRUE(f.open());
    f.click(display);
    // The option survives the close: the same entry now reads Off.
    EXPECT_EQ("Show patch name: Off", f.window().lastPopupTitles()[static_cast<std::size_t>(showName - before.begin())]);
    for (int32_t tag = 0; tag < param::kNumParams; ++tag) {
        // The wheels follow the controller state, not the parameters, so they are left out.
        const bool wheel = tag == param::pitchWheelPosition || tag == param::modWheelPosition;
        // Tags without a control return null and are skipped.
        if (CControl* c = f.editor->controlAt(tag); c != nullptr && !wheel) {
            EXPECT_FLOAT_EQ(1.0f, c->getValue()) << tag;
        }
    }
}

// Automation and learned controllers set parameters on their own threads while the UI thread
// runs idle: the last value set is the one shown. Under ThreadSanitizer this also checks the
// hand-over for data races.
TEST(EditorControls, ValuesSetOnAnotherThreadWhileIdleRunsAreShownAndTheLastOneWins) {
    EditorFixture f;
    ASSERT_TRUE(f.open());
    std::atomic<bool> done{false};
    std::thread automation([&] {
        // The last value set is 20000 / 20000 = 1.0.
        for (int i = 1; i <= 20000; ++i) f.plugin->setParameter(param::vcffreq, float(i) / 20000);
        done = true;
    });
    while (!done) f.editor->idle();
    automation.join();
    // The final value may arrive after the last pass inside the loop, so one more pass runs after
    // the join.
    f.editor->idle();
    EXPECT_FLOAT_EQ(1.0f, f.control(param::vcffreq).getValue());
}

TEST(SequenceFader, APressJumpsToItsHeightWithTheTopFifteenPixelsAboveTheTravel) {
    // The view spans y = 100 to 215. Travel runs from 115 (value 1) to 215 (value 0), which is 100
    // px, so 165 gives 0.5. The 15 px above the travel map past 1: 105 gives (215 − 105) / 100 =
    // 1.1.
    CSequenceFader fader(CRect(10, 100, 50, 215), nullptr, 1, nullptr);
    EXPECT_DOUBLE_EQ(1.0, fader.valueAtHeight(115));
    EXPECT_DOUBLE_EQ(0.0, fader.valueAtHeight(215));
    EXPECT_DOUBLE_EQ(0.5, fader.valueAtHeight(165));
    EXPECT_GT(fader.valueAtHeight(105), 1.0);
}

}  // namespace
