// The one-line display over the panel: the patch name and the parameter touched last, the
// MIDI learn prompt, the version text at the first opening and the commands' messages. Two
// labels always carry the same text (dark over light, one pixel apart); a small state machine
// advanced once per status pass decides what they show. Times count passes, not seconds.
// UI thread.
#pragma once

#include <cstdint>

#include "editor/StatusMode.h"

class CTextLabel;
class MenuPlugin;

class StatusDisplay {
public:
    static constexpr int32_t kVersionPasses = 75;
    static constexpr int32_t kVersionEndingPasses = 5;
    static constexpr int32_t kMessageCapacity = 256;

    explicit StatusDisplay(MenuPlugin& editedPlugin) noexcept : plugin(editedPlugin) {}

    // The labels of an open window; both null while it is closed.
    void attachLabels(CTextLabel* dark, CTextLabel* light) noexcept;
    // What opening the window resets: no parameter touched, the pass count and the message.
    // The mode and its countdown carry on.
    void resetForOpen() noexcept;

    // One status pass.
    void updateStatus();
    // Shows `text` on both labels; a hold above 0 keeps it for that many passes.
    void showText(const char* text, int32_t hold);
    // Blinks `text` for `passes` passes, then the normal line returns.
    void blinkMessage(const char* text, int32_t passes);
    // One more idle pass (drives the blinking colon of the MIDI learn line).
    void countTick() noexcept { tickCount = (tickCount + 1) & 0x7fffffff; }

    // The normal line as the current state composes it.
    void composeNormalLine(char* line, int capacity);

    int32_t statusMode = kStatusVersionStart;  // a StatusMode
    int32_t holdCountdown = 0;
    char statusMessage[kMessageCapacity] = {};
    int32_t lastTouchedParam = -1;
    int32_t tickCount = 0;
    int32_t showPatchName = 1;

private:
    void showBlinkPhase();
    void endVersionText();
    bool countDown() noexcept { return --holdCountdown <= 0; }
    void composeLearnLine(char* line, int capacity);

    MenuPlugin& plugin;
    CTextLabel* displayText = nullptr;       // dark, drawn on top
    CTextLabel* displayHighlight = nullptr;  // light, one pixel right and down
};

// "Velmora V1.0.2 64-bit", naming the word size this build runs with.
const char* versionText() noexcept;
