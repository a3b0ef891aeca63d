// X11 pointer and key events in the toolkit's terms.
#include <gtest/gtest.h>

#include <X11/X.h>
#include <X11/keysym.h>

#include "ui/CButtonState.h"
#include "ui/x11/X11InputMapping.h"

TEST(X11InputMapping, ButtonsModifiersAndWheels) {
    EXPECT_EQ(buttonStateFromXState(Button1Mask | ShiftMask | Mod5Mask), kLButton | kShift | kAlt);
    EXPECT_EQ(buttonStateFromXState(Button3Mask | ControlMask | LockMask), kRButton | kControl);
    EXPECT_EQ(buttonBitOfXButton(2), kMButton);
    EXPECT_EQ(buttonBitOfXButton(9), kButton5);
    EXPECT_EQ(buttonBitOfXButton(4), 0);
    // Vertical wheel up +1, down -1; the horizontal one as vertical with the sign negated.
    EXPECT_EQ(wheelDistanceOfXButton(4), 1.0f);
    EXPECT_EQ(wheelDistanceOfXButton(5), -1.0f);
    EXPECT_EQ(wheelDistanceOfXButton(6), 1.0f);
    EXPECT_EQ(wheelDistanceOfXButton(7), -1.0f);
    EXPECT_FALSE(wheelDistanceOfXButton(1));
}

// A press whose state no longer holds the drag's button shows a lost release; a chord does
// not. Crossings end a drag only when a grab ended or passed to another client.
TEST(X11InputMapping, EvidenceThatADragLostItsRelease) {
    EXPECT_TRUE(pressShowsLostRelease(kLButton, ShiftMask));
    EXPECT_FALSE(pressShowsLostRelease(kLButton, Button1Mask));
    EXPECT_FALSE(pressShowsLostRelease(kButton4, 0)) << "no mask tells of button 8";
    EXPECT_TRUE(crossingEndsDrag(LeaveNotify, NotifyUngrab));
    EXPECT_FALSE(crossingEndsDrag(LeaveNotify, NotifyNormal)) << "a drag goes on outside the window";
    EXPECT_FALSE(crossingEndsDrag(FocusOut, NotifyNormal));
}

TEST(X11InputMapping, KeysGiveVirtualCodesCharactersAndModifiers) {
    const VstKeyCode escape = keyCodeFromX(XK_Escape, '\x1b', ControlMask);
    EXPECT_EQ(escape.virt, 6);
    EXPECT_EQ(escape.character, 0);
    EXPECT_EQ(escape.modifier, MODIFIER_CONTROL);
    const VstKeyCode up = keyCodeFromX(XK_Up, 0, ShiftMask | Mod1Mask);
    EXPECT_EQ(up.virt, 12);
    EXPECT_EQ(up.modifier, MODIFIER_SHIFT | MODIFIER_ALTERNATE);
    EXPECT_EQ(keyCodeFromX(XK_KP_Enter, '\r', 0).virt, 19);
    const VstKeyCode a = keyCodeFromX(XK_a, 'a', 0);
    EXPECT_EQ(a.virt, 0);
    EXPECT_EQ(a.character, 'a');
}
