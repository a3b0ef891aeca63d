// The option menu and the display through the open editor: clicks on the panel, the menu's
// pop-up answered by the offscreen window, the plug-in and the host on the other side.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "EditorFixture.h"
#include "PatchTestSupport.h"
#include "params/ParamIndex.h"
#include "params/ParamTable.h"

// Fontconfig, which the labels' text reaches through cairo, keeps its configuration until the
// process ends.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

using editor_test::EditorFixture;

constexpr CPoint kDisplay{400, 28};

class PanelMenu : public ::testing::Test {
protected:
    // ASSERT_TRUE in SetUp ends the test before its body runs when open() returns false, so no
    // test below reaches window() or the editor without it.
    void SetUp() override { ASSERT_TRUE(f.open()); }
    OffscreenPlatformFrame& window() {
        // static_cast does no check, so this is valid only while the frame's platform frame really
        // is an OffscreenPlatformFrame, whose scripting and recording members the tests need.
        return static_cast<OffscreenPlatformFrame&>(*f.editor->getFrame()->getPlatformFrame());
    }
    // Opens the menu by clicking the display and chooses the entry with this title.
    void choose(const std::string& title) {
        // The first click runs the menu with a scripted choice of -1, which matches no entry, only
        // so that its titles can be read. The second click opens it again and answers with the
        // found index, so every call shows two pop-ups.
        window().scriptPopupChoice(-1);
        f.click(kDisplay);
        const std::vector<std::string>& titles = window().lastPopupTitles();
        const auto entry = std::find(titles.begin(), titles.end(), title);
        // A fatal assertion inside a helper returns from choose() only, so the calling test goes
        // on and its later checks fail too.
        ASSERT_NE(entry, titles.end()) << title;
        window().scriptPopupChoice(static_cast<int>(entry - titles.begin()));
        f.click(kDisplay);
    }
    // Callers run the editor's idle pass first, since every check here expects the label text as
    // it stands after that pass.
    std::string shown() const { return f.editor->displayLabel()->getText(); }

    EditorFixture f;
};

TEST_F(PanelMenu, ClickingTheDisplayOpensTheMenuAndInitializePatchRestoresEveryDefault) {
    // Moves every parameter to 0.37 so that Initialize Patch has values to put back.
    for (const ParamInfo& row : ParamTable) f.plugin->setParameter(row.index, 0.37f);
    const int popupsBefore = window().popupCount();
    choose("Initialize Patch");
    // Two pop-ups, one for each click that choose() makes.
    EXPECT_EQ(window().popupCount(), popupsBefore + 2);
    EXPECT_EQ(window().lastPopupPosition().x, 302);
    EXPECT_EQ(window().lastPopupPosition().y, 42);

    // A fresh plugin run through InitPatch gives the defaults, compared by exact equality for
    // every row of the table.
    auto reference = patchtest::makePlugin();
    reference->InitPatch();
    for (const ParamInfo& row : ParamTable) {
        EXPECT_EQ(f.plugin->getParameter(row.index), reference->getParameter(row.index)) << row.key;
    }
    f.editor->idle();
    EXPECT_EQ(shown(), "Init Patch");
}

TEST_F(PanelMenu, MidiLearnFromThePanelBindsAControllerThatThenMovesTheControl) {
    // The title shows the state before the choice, so choosing "Off" turns learning on and the
    // later "On" turns it off.
    choose("Midi Learn: Off");
    f.editor->idle();
    EXPECT_EQ(shown(), "Touch a parameter");

    CControl& slider = f.control(param::vcffreq);
    const CRect view = slider.getViewSize();
    // A click inside the slider's view makes VCF Freq the learn target; no controller has arrived
    // yet, hence "N/A".
    f.click(CPoint(view.left + 5, view.top + 30));
    f.editor->idle();
    EXPECT_NE(shown().find("N/A -> VCF Freq"), std::string::npos) << shown();

    VstMidiEvent controller{};
    controller.type = kVstMidiType;
    controller.byteSize = sizeof(VstMidiEvent);
    // Status 0xB0 is a control change on the first channel: controller 74, value 127.
    controller.midiData[0] = static_cast<char>(0xB0);
    controller.midiData[1] = 74;
    controller.midiData[2] = 127;
    VstEvents events{1, 0, {reinterpret_cast<VstEvent*>(&controller), nullptr}};
    // processEvents only stores the event; the block that follows acts on it and binds controller
    // 74.
    f.plugin->processEvents(&events);
    f.processBlock();
    f.editor->idle();
    EXPECT_NE(shown().find("CC #74 -> VCF Freq"), std::string::npos) << shown();

    choose("Midi Learn: On");
    // With learning off the binding stays, so value 0 drives both the parameter and, after idle,
    // the slider to 0.
    controller.midiData[2] = 0;
    f.plugin->processEvents(&events);
    f.processBlock();
    f.editor->idle();
    EXPECT_EQ(f.plugin->getParameter(param::vcffreq), 0.0f);
    EXPECT_EQ(slider.getValue(), 0.0f);
}

TEST_F(PanelMenu, RockerStepsToTheNextFileOfTheFolder) {
    patchtest::TempFolder folder;
    for (const char* name : {"One.repatch", "Two.repatch"}) {
        ASSERT_TRUE(f.plugin->SavePatch(folder.file(name).c_str()));
    }
    ASSERT_TRUE(f.plugin->LoadPatch(folder.file("One.repatch").c_str()));
    f.editor->close();
    // Closing and reopening makes the editor read the folder now holding the two saved files.
    ASSERT_TRUE(f.open());  // the list is read when the window opens
    const CRect rocker = f.control(101).getViewSize();
    const std::string before = f.plugin->currentPatchName();
    f.click(CPoint(rocker.left + 5, rocker.bottom - 5));
    EXPECT_NE(before, f.plugin->currentPatchName());
    // With two files one step reaches the other and a second step comes back, so stepping wraps
    // around the list.
    f.click(CPoint(rocker.left + 5, rocker.bottom - 5));
    EXPECT_EQ(before, f.plugin->currentPatchName());
}

}  // namespace
