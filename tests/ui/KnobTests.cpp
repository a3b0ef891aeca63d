// Knobs: the picture drawn for a value, linear and fine dragging, the default click, wheel.
#include <gtest/gtest.h>

#include <cmath>

#include "ToolkitRecorder.h"
#include "ui/CAnimKnob.h"
#include "ui/CBitmap.h"

using namespace toolkit_test;

namespace {

// A knob as the panel builds it: the view is one `count`-th of the strip's height.
CAnimKnob* makeKnob(FrameFixture& f, int width, int pictureHeight, int pictures, int count, bool inverted = false) {
    // Strips stack their pictures vertically, so this one is pictureHeight × pictures tall. The
    // view height is that over count and can be fractional: 43 × 128 / 127 ≈ 43.34.
    CBitmap* strip = makeStrip(width, pictureHeight, pictures);
    const double viewHeight = strip->getHeight() / count;
    auto* knob = new CAnimKnob(CRect(0, 0, width, viewHeight).offset(50, 20), &f.recorder, 3, strip);
    // The local reference is released once the knob has been given the strip.
    strip->forget();
    knob->setInverseBitmap(inverted);
    return f.add(knob);
}

double offsetAt(CAnimKnob* knob, float value) {
    knob->setValue(value);
    return knob->pictureOffset();
}

}  // namespace

TEST(AnimKnob, PicturesOfThePanelStripsAtTheirValues) {
    FrameFixture f;
    CAnimKnob* knob1 = makeKnob(f, 40, 43, 128, 127);
    EXPECT_EQ(knob1->getNumSubPixmaps(), 127);
    EXPECT_EQ(offsetAt(knob1, 0.0f), 0);
    // Offsets are whole pictures of 43 px: 1333 = 31 × 43, 2709 = 63 × 43, 4085 = 95 × 43, and
    // 5418 = 126 × 43 is the last of the 127 frames.
    EXPECT_EQ(offsetAt(knob1, 0.25f), 1333);
    EXPECT_EQ(offsetAt(knob1, 0.5f), 2709);
    EXPECT_EQ(offsetAt(knob1, 0.75f), 4085);
    EXPECT_EQ(offsetAt(knob1, 1.0f), 5418);
    f.frame->idle();
    EXPECT_EQ(stripIndexAt(*f.platform, 60, 21), 126) << "drawn from the computed offset";
    // y = 62 is the bottom row of picture 126, which starts at y = 20.
    EXPECT_EQ(stripIndexAt(*f.platform, 60, 20 + 42), 126) << "no row of the next picture";

    CBitmap* shortStrip = makeStrip(10, 43, 3);
    // The view is 43.6 px tall over pictures 43 px tall, so its last row covers only 0.6 px.
    f.add(new CAnimKnob(CRect(200, 100, 210, 143.6), &f.recorder, 5, shortStrip));
    shortStrip->forget();
    f.frame->idle();
    EXPECT_EQ(stripIndexAt(*f.platform, 205, 142), 0);
    EXPECT_EQ(stripIndexAt(*f.platform, 205, 143), -1) << "a 0.6 px row is cut, not taken from picture 1";

    // 4914 = 126 × 39.
    EXPECT_EQ(offsetAt(makeKnob(f, 42, 39, 128, 127), 1.0f), 4914);
    CAnimKnob* knob5 = makeKnob(f, 126, 126, 64, 64);
    // 64 pictures of 126 px: 0.5 gives picture 31 (3906 = 31 × 126) and 1.0 gives picture 63.
    EXPECT_EQ(offsetAt(knob5, 0.5f), 3906);
    EXPECT_EQ(offsetAt(knob5, 1.0f), 7938);

    CAnimKnob* wheel = makeKnob(f, 44, 136, 128, 128, true);
    // An inverted strip runs backwards, so 0 shows picture 127 (17272 = 127 × 136) and 1 shows
    // picture 0.
    EXPECT_EQ(offsetAt(wheel, 0.0f), 17272);
    EXPECT_EQ(offsetAt(wheel, 0.5f), 8568);
    EXPECT_EQ(offsetAt(wheel, 8191.0f / 16383.0f), 63 * 136);
    // The two values on either side of the middle of a 14-bit range both land on picture 63.
    EXPECT_EQ(offsetAt(wheel, 8192.0f / 16383.0f), 63 * 136);
    EXPECT_EQ(offsetAt(wheel, 1.0f), 0);
    EXPECT_EQ(offsetAt(wheel, std::nanf("")), 17272) << "NaN from a host counts as the minimum";

    CBitmap* missing = new CBitmap("Missing.png");
    auto* blank = f.add(new CAnimKnob(CRect(0, 0, 0, 0), &f.recorder, 4, missing));
    missing->forget();
    EXPECT_EQ(blank->getNumSubPixmaps(), 0) << "a missing image gives no frames, not a division by 0";
}

TEST(AnimKnob, LinearDragAddsUpAndRightAndShiftDragsFinerWithoutAJump) {
    FrameFixture f;
    CAnimKnob* knob = makeKnob(f, 40, 43, 128, 127);
    const CPoint start(60, 40);

    knob->setValue(0.0f);
    f.press(start);
    // The recorder notes the begin and end of each edit and each value reported.
    EXPECT_EQ(f.recorder.take(), std::vector<std::string>{"begin 3"}) << "a press alone changes nothing";
    // Each diagonal move adds the rise and the rightward travel, so 150 px each way is far past
    // the top and the value clamps at 1.
    f.move(CPoint(start.x + 100, start.y - 100));
    f.move(CPoint(start.x + 150, start.y - 150));
    f.release(CPoint(start.x + 150, start.y - 150));
    EXPECT_EQ(f.recorder.take(), (std::vector<std::string>{"value 1", "end 3"})) << "clamped, then unchanged";

    knob->setValue(0.0f);
    f.press(start, kLButton | kShift);
    f.move(CPoint(start.x, start.y - 150), kLButton | kShift);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
    f.move(CPoint(start.x, start.y - 151), kLButton);
    // The pixel of the change still moves at the old rate; the next one at the new rate.
    EXPECT_NEAR(knob->getValue(), 0.5f + 1.0f / 300.0f, 1e-6) << "Shift released: no jump";
    f.move(CPoint(start.x, start.y - 152), kLButton | kShift);
    EXPECT_NEAR(knob->getValue(), 0.5f + 1.0f / 300.0f + 1.0f / 200.0f, 1e-6) << "Shift pressed: no jump";
    f.move(CPoint(start.x, start.y - 155), kLButton | kShift);
    // The three pixels are all taken at the fine rate.
    EXPECT_NEAR(knob->getValue(), 0.5f + 1.0f / 300.0f + 1.0f / 200.0f + 3.0f / 300.0f, 1e-6);
    f.release(start);

    // The mode is read from the recorder, which plays the host here.
    f.recorder.knobMode = kCircularMode;
    knob->setValue(0.5f);
    f.press(CPoint(50, 40));
    f.move(CPoint(70, 20));
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f) << "circular: straight up is the middle";
    f.move(CPoint(90, 41));
    // A quarter turn adds about a third of the range, so the full range is swept over 270 degrees.
    EXPECT_NEAR(knob->getValue(), 0.5f + 1.0f / 3.0f, 0.02f) << "a quarter turn clockwise";
    f.release(CPoint(90, 41));
}

TEST(AnimKnob, ControlClickRestoresTheDefaultAndWheelNotchesAreBracketed) {
    FrameFixture f;
    CAnimKnob* knob = makeKnob(f, 40, 43, 128, 127);
    knob->setValue(0.5f);
    // A Control-click returns at once with no moves or release to follow; the value is already
    // 0.5, so only the edit's bounds are reported.
    EXPECT_EQ(f.press(CPoint(60, 40), kLButton | kControl), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(f.recorder.take(), (std::vector<std::string>{"begin 3", "end 3"}));

    knob->setValue(0.9f);
    f.press(CPoint(60, 40), kLButton | kControl);
    // From 0.9 the same click reports the default, 0.5.
    EXPECT_EQ(f.recorder.take(), (std::vector<std::string>{"begin 3", "value 0.5", "end 3"}));
    f.frame->idle();

    EXPECT_TRUE(f.wheel(CPoint(60, 40), 1.0f));
    f.wheel(CPoint(60, 40), -1.0f, kShift);
    // A plain notch moves 0.1 and a Shift notch 0.01, and each notch is its own edit.
    EXPECT_EQ(f.recorder.take(), (std::vector<std::string>{"begin 3", "value 0.6", "end 3", "begin 3", "value 0.59",
                                                           "end 3"}));
    knob->setValue(1.0f);
    f.frame->idle();
    f.wheel(CPoint(60, 40), 1.0f);
    // At 1.0 a notch upward changes nothing, and then not even an empty edit is opened.
    EXPECT_TRUE(f.recorder.take().empty()) << "already at the end: nothing to report";
}
