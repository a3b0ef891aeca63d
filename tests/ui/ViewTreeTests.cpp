// The view tree: ownership, the invalid region and what a repaint covers, event routing.
#include <gtest/gtest.h>

#include "ToolkitRecorder.h"
#include "ui/CAnimKnob.h"
#include "ui/CBitmap.h"
#include "ui/CMovieBitmap.h"
#include "ui/CTextLabel.h"

using namespace toolkit_test;

namespace {

// A view that tells when it is destroyed.
struct WatchedView : CView {
    // The flag is owned by the test and must outlive the view, because the destructor writes
    // through this pointer.
    WatchedView(const CRect& viewSize, bool* destroyedFlag) : CView(viewSize), destroyed(destroyedFlag) {}
    // The test reads the flag after releasing the frame to show that the container deleted a view
    // it was given without an extra reference.
    ~WatchedView() override { *destroyed = true; }
    bool* destroyed;
};

}  // namespace

TEST(ViewTree, OwnershipFollowsTheReferenceCounts) {
    bool viewDestroyed = false;
    CBitmap* strip = makeStrip(10, 10, 4);
    auto* frame = new CFrame(CRect(0, 0, 100, 100), nullptr);
    auto* container = new CViewContainer(CRect(0, 0, 100, 100));
    auto* knob = new CAnimKnob(CRect(0, 0, 10, 10), nullptr, 1, strip);
    // Two references: the creator's from makeStrip and the one the knob takes for its bitmap.
    EXPECT_EQ(strip->getNbReference(), 2);
    strip->forget();  // the creator's reference: the knob is now the only owner
    container->addView(knob);
    // The watched view has no other owner, so only the container's release can set the flag.
    container->addView(new WatchedView(CRect(20, 20, 30, 30), &viewDestroyed));
    frame->addView(container);

    EXPECT_FALSE(frame->addView(knob)) << "an attached view is refused";
    // Still two views, so the refused add did not move the knob out of the container.
    EXPECT_EQ(container->getNbViews(), 2);
    EXPECT_EQ(knob->getFrame(), frame);

    strip->remember();
    frame->forget();
    EXPECT_TRUE(viewDestroyed);
    EXPECT_EQ(strip->getNbReference(), 1) << "the knob released its bitmap";
    strip->forget();
}

TEST(ViewTree, RepaintCoversOnlyWhatChangedInFrameCoordinates) {
    FrameFixture f;
    // The container sits at (100, 50), so a child's rectangle is offset by that much in frame
    // coordinates: inner (10, 10, 30, 20) paints (110, 60, 130, 70).
    auto* container = new CViewContainer(CRect(100, 50, 200, 150));
    auto* inner = new CMovieBitmap(CRect(10, 10, 30, 20), nullptr, 0, nullptr);
    // This child reaches past the container's 100 × 100 size: offset it is (190, 140, 220, 170),
    // and clipping to the container (100, 50, 200, 150) leaves (190, 140, 200, 150).
    auto* overhanging = new CMovieBitmap(CRect(90, 90, 120, 120), nullptr, 0, nullptr);
    container->addView(inner);
    container->addView(overhanging);
    f.add(container);
    // Drops whatever the idle pass inside add painted, so the next check starts empty.
    f.platform->clearPaintedRects();

    f.frame->idle();
    EXPECT_TRUE(f.platform->paintedRects().empty()) << "nothing changed, nothing painted";

    inner->setValue(1.0f);
    EXPECT_TRUE(f.frame->getInvalidRegion().empty()) << "setValue alone never invalidates";
    f.frame->idle();
    ASSERT_EQ(f.platform->paintedRects().size(), 1u);
    EXPECT_EQ(f.platform->paintedRects()[0], CRect(110, 60, 130, 70));

    f.platform->clearPaintedRects();
    overhanging->setValue(1.0f);
    f.frame->idle();
    ASSERT_EQ(f.platform->paintedRects().size(), 1u);
    EXPECT_EQ(f.platform->paintedRects()[0], CRect(190, 140, 200, 150)) << "clipped to the container";

    f.platform->clearPaintedRects();
    inner->setVisible(false);
    f.frame->idle();
    // Hiding the view repaints its area, which is cleared here so only the later setValue is
    // tested.
    f.platform->clearPaintedRects();
    inner->setValue(0.0f);
    f.frame->idle();
    EXPECT_TRUE(f.platform->paintedRects().empty()) << "a hidden view is never repainted";

    f.frame->setDirty(true);
    f.frame->invalid();
    f.frame->idle();
    // back() is used because other rectangles may be painted before the full frame in the same
    // pass.
    EXPECT_EQ(f.platform->paintedRects().back(), CRect(0, 0, 400, 300));
}

TEST(ViewTree, PressesGoToTheTopmostOpaqueViewAndCaptureFollowsHandledPresses) {
    FrameFixture f;
    auto* knob = f.add(new CAnimKnob(CRect(0, 0, 100, 100), &f.recorder, 7, nullptr));
    auto* label = f.add(new CTextLabel(CRect(0, 0, 100, 50)));
    label->setTransparency(true);
    f.add(new CMovieBitmap(CRect(0, 50, 100, 100), nullptr, 0, nullptr));
    // Layout from bottom to top: the knob (tag 7) fills 100 × 100, the transparent label covers
    // the upper half, the movie bitmap the lower half, and a zero-size view sits at (30, 30).
    f.add(new CMovieBitmap(CRect(30, 30, 30, 30), nullptr, 0, nullptr));  // zero size: never hit

    EXPECT_EQ(f.press(CPoint(30, 30)), kMouseEventHandled) << "through the transparent label";
    EXPECT_EQ(f.frame->getFocusView(), knob);
    EXPECT_EQ(f.move(CPoint(300, -200)), kMouseEventHandled) << "captured outside the view";
    EXPECT_EQ(f.press(CPoint(30, 30), kRButton), kMouseEventHandled) << "second button ignored";
    EXPECT_FALSE(f.wheel(CPoint(30, 30), 1.0f)) << "no wheel during a drag";
    f.release(CPoint(300, -200));
    // The right-button press, the wheel and the move outside the view add nothing: exactly one
    // begin, value and end for tag 7.
    EXPECT_EQ(f.recorder.take(), (std::vector<std::string>{"begin 7", "value 1", "end 7"}));

    // (30, 70) lies in the lower half, where the opaque movie bitmap lies above the knob.
    EXPECT_EQ(f.press(CPoint(30, 70)), kMouseEventNotHandled) << "the opaque movie bitmap stops it";
    EXPECT_EQ(f.move(CPoint(30, 0)), kMouseEventNotHandled) << "no capture without a handled press";
    EXPECT_TRUE(f.recorder.take().empty());
}

TEST(ViewTree, AlphaScalesTheDrawingAndTimersFireOnceFromIdle) {
    FrameFixture f;
    CBitmap* strip = makeStrip(20, 20, 1);
    auto* view = f.add(new CMovieBitmap(CRect(10, 10, 30, 30), nullptr, 0, strip));
    strip->forget();
    view->setAlphaValue(0.5f);
    f.frame->idle();
    const std::uint32_t blended = f.platform->pixel(15, 15);
    // Each channel is halved: 100 × 0.5 = 50 = 0x32 and 200 × 0.5 = 100 = 0x64.
    EXPECT_EQ(blended, 0x003264u) << "half of (0, 100, 200) over black";

    int fired = 0;
    f.frame->startTimer(view, std::chrono::milliseconds(200), [&] { ++fired; });
    f.advance(std::chrono::milliseconds(150));
    // The restart at 150 ms moves the deadline to 350 ms, so nothing fires at 300 ms; it fires at
    // 360 ms, and the further 500 ms must not fire it again.
    f.frame->startTimer(view, std::chrono::milliseconds(200), [&] { ++fired; });  // restarts
    f.advance(std::chrono::milliseconds(150));
    EXPECT_EQ(fired, 0);
    f.advance(std::chrono::milliseconds(60));
    f.advance(std::chrono::milliseconds(500));
    EXPECT_EQ(fired, 1);
}
