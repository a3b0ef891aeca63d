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

// Wheel notches of X buttons 4 to 7: +1 up, -1 down; the horizontal wheel (6, 7) arrives as a
// vertical one with its sign negated. Empty for any other button.
std::optional<float> wheelDistanceOfXButton(unsigned int xButton);

// The key code of a key event: `character` is the text the key types (0 when none), `keysym`
// the key's symbol, `xState` the modifiers held.
VstKeyCode keyCodeFromX(unsigned long keysym, char character, unsigned int xState);
