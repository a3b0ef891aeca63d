// Translation of X11 pointer and keyboard events into the toolkit's terms: button-state bits,
// wheel distances and VST key codes. Pure functions, no connection needed.
#pragma once

#include <cstdint>
#include <optional>

#include "vst/aeffectx.h"

// The button and modifier bits of an X event's `state` field (buttons held before the event).
int32_t buttonStateFromXState(unsigned int xState);

// The button bit of X button 1, 2, 3, 8 or 9; 0 for the wheel buttons and any other.
int32_t buttonBitOfXButton(unsigned int xButton);

// True when a button press shows that the release of the drag started by `capturedButton`
// (a toolkit button bit, 0 for none) was lost: X lists the buttons held before the press, and
// the drag's button is not among them. Buttons without a mask in the state never tell.
bool pressShowsLostRelease(int32_t capturedButton, unsigned int xState);

// True when a LeaveNotify or FocusOut with this crossing mode means the pointer grab of a
// drag has ended or passed to another client, so its release will not reach the window.
bool crossingEndsDrag(int eventType, int mode);

// Wheel notches of X buttons 4 to 7: +1 up, -1 down; the horizontal wheel (6, 7) arrives as a
// vertical one with its sign negated. Empty for any other button.
std::optional<float> wheelDistanceOfXButton(unsigned int xButton);

// The key code of a key event: `character` is the text the key types (0 when none), `keysym`
// the key's symbol, `xState` the modifiers held.
VstKeyCode keyCodeFromX(unsigned long keysym, char character, unsigned int xState);
