// The virtual key codes a host passes in VstKeyCode::virt, for the keys the controls answer.
#pragma once

enum VirtualKey : unsigned char {
    VKEY_TAB = 2,
    VKEY_RETURN = 4,
    VKEY_ESCAPE = 6,
    VKEY_LEFT = 11,
    VKEY_UP = 12,
    VKEY_RIGHT = 13,
    VKEY_DOWN = 14,
    VKEY_ENTER = 19,
};
