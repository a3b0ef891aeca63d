// X11 event fields to button states and key codes; see X11InputMapping.h.
#include "ui/x11/X11InputMapping.h"

#include <X11/X.h>
#include <X11/keysym.h>

#include <array>
#include <utility>

#include "ui/CButtonState.h"

namespace {

// Virtual keys of the VST 2.4 interface (VstKeyCode::virt), all that a keyboard can send.
enum VstVirtualKey : unsigned char {
    kVkBack = 1, kVkTab = 2, kVkReturn = 4, kVkEscape = 6, kVkSpace = 7, kVkNext = 8, kVkEnd = 9,
    kVkHome = 10, kVkLeft = 11, kVkUp = 12, kVkRight = 13, kVkDown = 14, kVkPageUp = 15,
    kVkPageDown = 16, kVkEnter = 19, kVkInsert = 21, kVkDelete = 22, kVkNumpad0 = 24, kVkF1 = 40,
    kVkShift = 54, kVkControl = 55, kVkAlt = 56,
};

constexpr std::array<std::pair<unsigned long, unsigned char>, 23> kVirtualKeys{{
    {XK_BackSpace, kVkBack}, {XK_Tab, kVkTab}, {XK_ISO_Left_Tab, kVkTab}, {XK_Return, kVkReturn},
    {XK_Escape, kVkEscape}, {XK_space, kVkSpace}, {XK_End, kVkEnd}, {XK_Home, kVkHome},
    {XK_Left, kVkLeft}, {XK_Up, kVkUp}, {XK_Right, kVkRight}, {XK_Down, kVkDown},
    {XK_Page_Up, kVkPageUp}, {XK_Page_Down, kVkPageDown}, {XK_KP_Enter, kVkEnter},
    {XK_Insert, kVkInsert}, {XK_Delete, kVkDelete}, {XK_Shift_L, kVkShift}, {XK_Shift_R, kVkShift},
    {XK_Control_L, kVkControl}, {XK_Control_R, kVkControl}, {XK_Alt_L, kVkAlt}, {XK_Alt_R, kVkAlt},
}};

unsigned char virtualKeyOf(unsigned long keysym) {
    for (const auto& [sym, key] : kVirtualKeys)
        if (sym == keysym) return key;
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<unsigned char>(kVkNumpad0 + (keysym - XK_KP_0));
    if (keysym >= XK_F1 && keysym <= XK_F12) return static_cast<unsigned char>(kVkF1 + (keysym - XK_F1));
    return 0;
}

}  // namespace

int32_t buttonStateFromXState(unsigned int xState) {
    int32_t state = 0;
    if (xState & Button1Mask) state |= kLButton;
    if (xState & Button2Mask) state |= kMButton;
    if (xState & Button3Mask) state |= kRButton;
    if (xState & ShiftMask) state |= kShift;
    if (xState & ControlMask) state |= kControl;
    // AltGr (Mod5) counts as Alt, as in the reference toolkit's Linux frame.
    if (xState & (Mod1Mask | Mod5Mask)) state |= kAlt;
    return state;
}

int32_t buttonBitOfXButton(unsigned int xButton) {
    switch (xButton) {
    case 1: return kLButton;
    case 2: return kMButton;
    case 3: return kRButton;
    case 8: return kButton4;
    case 9: return kButton5;
    default: return 0;
    }
}

bool pressShowsLostRelease(int32_t capturedButton, unsigned int xState) {
    constexpr int32_t kButtonsWithMask = kLButton | kMButton | kRButton;
    if ((capturedButton & kButtonsWithMask) == 0) return false;
    return (buttonStateFromXState(xState) & capturedButton) == 0;
}

bool crossingEndsDrag(int eventType, int mode) {
    // NotifyUngrab: the grab ended while the pointer was elsewhere; a release that ended it was
    // dispatched before, so a drag still open here lost its release. NotifyGrab on leaving:
    // another client took the pointer and will get the release.
    if (eventType == LeaveNotify) return mode == NotifyUngrab || mode == NotifyGrab;
    if (eventType == FocusOut) return mode == NotifyUngrab;
    return false;
}

std::optional<float> wheelDistanceOfXButton(unsigned int xButton) {
    switch (xButton) {
    case 4: return 1.0f;
    case 5: return -1.0f;
    case 6: return 1.0f;
    case 7: return -1.0f;
    default: return std::nullopt;
    }
}

VstKeyCode keyCodeFromX(unsigned long keysym, char character, unsigned int xState) {
    VstKeyCode code{};
    code.virt = virtualKeyOf(keysym);
    const auto text = static_cast<unsigned char>(character);
    if (text >= 0x20 && text != 0x7f) code.character = text;  // control characters are virtual keys
    if (xState & ShiftMask) code.modifier |= MODIFIER_SHIFT;
    if (xState & (Mod1Mask | Mod5Mask)) code.modifier |= MODIFIER_ALTERNATE;
    if (xState & ControlMask) code.modifier |= MODIFIER_CONTROL;
    return code;
}
