// The slider, the buttons, the rocker and the LED: what each reports for a press, a drag,
// a release and a wheel notch.
#include <gtest/gtest.h>

#include <algorithm>

#include "ToolkitRecorder.h"
#include "ui/CAnimKnob.h"
#include "ui/CBitmap.h"
#include "ui/CKickButton.h"
#include "ui/CMovieBitmap.h"
#include "ui/COnOffButton.h"
#include "ui/CRockerSwitch.h"
#include "ui/CVerticalSlider.h"

using namespace toolkit_test;

namespace {

using Log = std::vector<std::string>;

CVerticalSlider* makeSlider(FrameFixture& f, int count, int handleHeight, CCoord top = 96) {
    CBitmap* handle = makeStrip(40, handleHeight, 1);
    // The view is `count` px tall with one handle picture and no background.
    auto* slider = new CVerticalSlider(CRect(20, top, 60, top + count), &f.recorder, 9, CPoint(0, 0), count, handle,
                                       nullptr);
    handle->forget();
    return f.add(slider);
}

}  // namespace

TEST(VerticalSlider, HandlePositionsAndTheClickThatJumpsToThePointer) {
    FrameFixture f;
    CVerticalSlider* slider = makeSlider(f, 116, 25);
    // The handle travels 116 - 25 = 91 px, so 0.5 puts its top at 45 (91/2, truncated).
    const std::pair<float, double> positions[] = {{0.0f, 91}, {0.5f, 45}, {1.0f, 0}};
    for (auto [value, top] : positions) {
        slider->setValue(value);
        EXPECT_EQ(slider->handleTop(), top) << value;
    }
    f.frame->idle();
    EXPECT_EQ(stripIndexAt(*f.platform, 30, 96), 0) << "handle drawn at the top for 1";
    EXPECT_EQ(stripIndexAt(*f.platform, 30, 96 + 25), -1) << "and only 25 px of it";

    // Here the travel is 76 - 25 = 51 px.
    CVerticalSlider* stepped = makeSlider(f, 76, 25, 250);
    for (auto [value, top] : {std::pair{0.0f, 51.0}, {1.0f / 3.0f, 33.0}, {2.0f / 3.0f, 16.0}, {1.0f, 0.0}}) {
        stepped->setValue(value);
        EXPECT_EQ(stepped->handleTop(), top) << value;
    }

    slider->setValue(0.0f);
    // A plain press jumps so that the pointer sits 11.5 px below the handle top: y = 153 gives 1 -
    // 45.5/91 = 0.5.
    f.press(CPoint(30, 96 + 57));
    f.release(CPoint(30, 96 + 57));
    EXPECT_EQ(f.recorder.take(), (Log{"begin 9", "value 0.5", "end 9"}));
    f.press(CPoint(30, 150));
    // y = 150 gives 150 - 96 - 11.5 = 42.5 px from the top.
    EXPECT_NEAR(slider->getValue(), 1.0 - 42.5 / 91.0, 1e-6);
    f.release(CPoint(30, 150));
    f.recorder.take();

    slider->setValue(0.5f);
    f.frame->idle();
    f.press(CPoint(30, 100), kLButton | kControl);
    EXPECT_TRUE(f.recorder.take().empty()) << "Control-click at the default reports nothing";
    // y = 153 is where 0.5 lies; a full travel up from there with Shift moves a tenth.
    f.press(CPoint(30, 100), kLButton | kShift);
    EXPECT_EQ(f.recorder.take(), Log{"begin 9"}) << "a Shift press does not jump";
    f.release(CPoint(30, 100));
    f.recorder.take();
    f.press(CPoint(30, 153), kLButton | kShift);
    // 91 px with Shift moves a tenth of what a full plain travel moves, so the value goes from 0.5
    // to 0.6.
    f.move(CPoint(30, 153 - 91), kLButton | kShift);
    EXPECT_NEAR(slider->getValue(), 0.6f, 1e-6);
    f.release(CPoint(30, 62));
    EXPECT_EQ(f.recorder.take(), (Log{"begin 9", "value 0.6", "end 9"}));

    // A wheel notch adds 0.1.
    f.wheel(CPoint(30, 150), 1.0f);
    EXPECT_EQ(f.recorder.take(), (Log{"begin 9", "value 0.7", "end 9"}));
}

// The window manager broke the grab: the slider's release never came. The next press of the
// same button closes the slider's edit where the pointer last was, then goes to the knob.
TEST(VerticalSlider, APressAfterALostReleaseEndsTheDragThenWorks) {
    FrameFixture f;
    CVerticalSlider* slider = makeSlider(f, 116, 25);
    f.add(new CAnimKnob(CRect(200, 0, 300, 100), &f.recorder, 7, nullptr));
    // This press and drag leave the slider's capture open with no release.
    f.press(CPoint(40, 150));
    f.move(CPoint(40, 120));
    const float dragged = slider->getValue();

    // The press goes to the knob only after the slider's edit has been closed.
    EXPECT_EQ(f.press(CPoint(250, 50)), kMouseEventHandled);
    Log log = f.recorder.take();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), "begin 9");
    EXPECT_EQ(std::count(log.begin(), log.end(), "end 9"), 1);
    EXPECT_EQ((Log{log.end() - 2, log.end()}), (Log{"end 9", "begin 7"})) << "closed before the knob opens";
    EXPECT_EQ(slider->getValue(), dragged) << "the late release does not move the handle";

    f.move(CPoint(250, 40));
    f.release(CPoint(250, 40));
    // A 10 px drag upward at the knob's 1/200 per pixel gives 0.05.
    EXPECT_EQ(f.recorder.take(), (Log{"value 0.05", "end 7"}));
    EXPECT_EQ(f.frame->getCapturedButton(), 0);
    f.frame->endMouseGesture();
    EXPECT_TRUE(f.recorder.take().empty()) << "nothing to end without a capture";
}

TEST(Buttons, OnOffTogglesOnReleaseInsideAndKickReportsOneThenZero) {
    FrameFixture f;
    // The on/off strip holds two pictures of 39 × 27, one for each state.
    CBitmap* twoStates = makeStrip(39, 54, 2);
    auto* onOff = f.add(new COnOffButton(CRect(10, 10, 49, 37), &f.recorder, 46, twoStates));
    twoStates->forget();
    CBitmap* upAndPressed = makeStrip(30, 38, 2);
    auto* kick = f.add(new CKickButton(CRect(100, 10, 130, 48), &f.recorder, 102, upAndPressed));
    upAndPressed->forget();

    f.press(CPoint(20, 20));
    // A release outside the button closes the edit without toggling.
    f.release(CPoint(200, 200));
    EXPECT_EQ(f.recorder.take(), (Log{"begin 46", "end 46"}));
    f.press(CPoint(20, 20));
    f.release(CPoint(49, 37));  // both edges count as inside
    EXPECT_EQ(f.recorder.take(), (Log{"begin 46", "value 1", "end 46"}));
    f.frame->idle();
    EXPECT_EQ(stripIndexAt(*f.platform, 20, 20), 1) << "on shows the lower half";
    onOff->setValue(0.99f);
    f.frame->idle();
    EXPECT_EQ(stripIndexAt(*f.platform, 20, 20), 0) << "only exactly 1 shows on";

    f.press(CPoint(110, 20));
    EXPECT_EQ(kick->getValue(), 1.0f);
    f.frame->idle();
    EXPECT_EQ(stripIndexAt(*f.platform, 110, 11), 1) << "pressed while held";
    f.release(CPoint(110, 20));
    // A kick button reports 1 on press and 0 on release, both inside one edit.
    EXPECT_EQ(f.recorder.take(), (Log{"begin 102", "value 1", "value 0", "end 102"}));

    f.press(CPoint(110, 20));
    f.move(CPoint(200, 20));
    f.release(CPoint(110, 20));  // the last move decides, not the release point
    EXPECT_EQ(f.recorder.take(), (Log{"begin 102", "value 0", "end 102"}));
}

TEST(RockerSwitch, HalvesReportMinusAndPlusOneAndTheWheelResetsAfter200ms) {
    FrameFixture f;
    CBitmap* strip = makeStrip(22, 38, 3);
    f.add(new CRockerSwitch(CRect(10, 10, 32, 48), &f.recorder, 101, strip));
    strip->forget();
    f.frame->idle();
    EXPECT_EQ(stripIndexAt(*f.platform, 20, 20), 1) << "rest picture";

    // y = 15 is in the upper half and reports -1; y = 40 is in the lower half and reports +1; at x
    // = 80 the pointer is outside and reports 0.
    f.press(CPoint(20, 15));
    f.move(CPoint(20, 40));
    f.move(CPoint(80, 40));
    f.release(CPoint(80, 40));
    EXPECT_EQ(f.recorder.take(), (Log{"begin 101", "value -1", "value 1", "value 0", "end 101"}));
    f.press(CPoint(20, 29));  // exactly the middle counts as the upper half
    f.release(CPoint(20, 29));
    EXPECT_EQ(f.recorder.take(), (Log{"begin 101", "value -1", "end 101"})) << "the release is not reported";

    // A notch up reports -1 and a notch down reports +1.
    f.wheel(CPoint(20, 20), 1.0f);
    f.advance(std::chrono::milliseconds(150));
    f.wheel(CPoint(20, 20), -1.0f);
    f.advance(std::chrono::milliseconds(150));
    // The timer restarted at 150 ms, so it fires at 350 ms; by 300 ms nothing has reset.
    EXPECT_EQ(f.recorder.take(), (Log{"begin 101", "value -1", "value 1"})) << "one open edit, timer restarted";
    f.advance(std::chrono::milliseconds(60));
    // By 360 ms the timer has fired: the value returns to 0 and the edit closes.
    EXPECT_EQ(f.recorder.take(), (Log{"value 0", "end 101"}));
    f.advance(std::chrono::milliseconds(500));
    EXPECT_TRUE(f.recorder.take().empty());
}

TEST(MovieBitmap, TheLedShowsTheNearestPictureAndNeverTakesThePress) {
    FrameFixture f;
    CBitmap* led = makeStrip(29, 18, 2);
    auto* movie = f.add(new CMovieBitmap(CRect(9, 16, 38, 34), &f.recorder, 100, led));
    led->forget();
    // With two pictures the nearest one is chosen, so 0.49 shows picture 0 and 0.5 shows picture
    // 1.
    movie->setValue(0.49f);
    EXPECT_EQ(movie->pictureIndex(), 0);
    movie->setValue(0.5f);
    f.frame->idle();
    EXPECT_EQ(stripIndexAt(*f.platform, 20, 20), 1);
    // The LED never takes a press, so nothing is handled and nothing is reported.
    EXPECT_EQ(f.press(CPoint(20, 20)), kMouseEventNotHandled);
    EXPECT_TRUE(f.recorder.take().empty());
}
