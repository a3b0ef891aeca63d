#pragma once
// The panel's colours, in one place so every image family agrees with the background.
#include "Canvas.h"

namespace artwork::palette {

// Panel: a warm charcoal with cream print, like a painted steel front plate.
inline constexpr Colour panelTop = rgb(0x35322E);
inline constexpr Colour panelBottom = rgb(0x24221F);
inline constexpr Colour panelPrint = rgb(0xEDE4CF);
inline constexpr Colour panelPrintDim = rgb(0xB9B09C);
inline constexpr Colour frameLine = rgb(0x8C8474);
inline constexpr Colour slotDark = rgb(0x0E0D0C);
inline constexpr Colour slotEdge = rgb(0x5A554D);

// One accent per section, used for the title rules and matching control accents.
inline constexpr Colour accentLfo = rgb(0xE39A2D);
inline constexpr Colour accentDco = rgb(0xE2752F);
inline constexpr Colour accentVcf = rgb(0x5E9CC9);
inline constexpr Colour accentVca = rgb(0xD2463A);
inline constexpr Colour accentEnv = rgb(0x8FB45A);
inline constexpr Colour accentPerformance = rgb(0xC9B78F);

// Slider caps, one per handle image.
inline constexpr Colour capOrange = rgb(0xE5782E);
inline constexpr Colour capIvory = rgb(0xE8E1CC);
inline constexpr Colour capGrey = rgb(0xA2A7AA);
inline constexpr Colour capBlue = rgb(0x4F86B5);
inline constexpr Colour capRed = rgb(0xC9362C);

// Display: a pale green liquid-crystal window.
inline constexpr Colour lcdLight = rgb(0xC6DDA0);
inline constexpr Colour lcdShade = rgb(0xA9C787);

// Lamps.
inline constexpr Colour ledOn = rgb(0xFF3B24);
inline constexpr Colour ledOff = rgb(0x4A1410);

} // namespace artwork::palette
