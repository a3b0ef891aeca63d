/*
 * Keeps the one-line status display, advanced by updateStatus once per status pass. The mode in
 * statusMode picks what a pass does: compose the normal line, blink the stored message, run the
 * version text, or keep the last text. Each timed mode loads holdCountdown, and countDown lowers
 * it once per pass until it reaches zero or below, when the mode moves on. The normal line is
 * rebuilt on every pass from MenuPlugin queries, so the patch name and parameter text follow the
 * plug-in without being told. showText writes both labels and skips either one while it is null.
 */
#include "editor/StatusDisplay.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "editor/MenuPlugin.h"
#include "ui/CTextLabel.h"

namespace {

// Controller numbers 0 to 127 are searched for a binding to the learn target; the lowest bound
// number wins.
constexpr int32_t kLearnControllers = 128;
// Buffer for one normal line; snprintf cuts a longer line to fit and still ends it with a
// terminator.
constexpr int kLineCapacity = 1024;

// The file name without its last extension ("My.Bass.repatch" gives "My.Bass").
std::string withoutExtension(const char* fileName) {
    // fileName must not be null, since a std::string cannot be built from a null pointer.
    std::string name = fileName;
    const size_t dot = name.rfind('.');
    // A name without a dot comes back whole, and a name that starts with its only dot, such as
    // ".repatch", becomes empty.
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

// The colon of the MIDI learn line is lit three passes out of eight.
bool learnColonLit(int32_t tickCount) noexcept {
    // countTick masks tickCount to stay non-negative, so the remainder is 0 to 7. Tick 10 gives 2
    // (lit); tick 11 gives 3 (not lit).
    return tickCount % 8 <= 2;
}

}  // namespace

const char* versionText() noexcept {
    // The pointer size is fixed at compile time, and the literal has static lifetime, so callers
    // may keep the pointer.
    static constexpr const char* text = sizeof(void*) == 8 ? "Velmora V1.0.2 64-bit" : "Velmora V1.0.2 32-bit";
    return text;
}

void StatusDisplay::attachLabels(CTextLabel* dark, CTextLabel* light) noexcept {
    displayText = dark;
    displayHighlight = light;
}

void StatusDisplay::resetForOpen() noexcept {
    lastTouchedParam = -1;
    tickCount = 0;
    statusMessage[0] = '\0';
}

// A hold of 0 leaves the mode alone; the normal, blinking and version passes rely on this to write
// text without switching into kStatusHold.
void StatusDisplay::showText(const char* text, int32_t hold) {
    if (displayText != nullptr) displayText->setText(text);
    if (displayHighlight != nullptr) displayHighlight->setText(text);
    if (hold > 0) {
        holdCountdown = hold;
        statusMode = kStatusHold;
    }
}

void StatusDisplay::blinkMessage(const char* text, int32_t passes) {
    // The "%s" format treats the message as data, and it is cut to 255 characters. Nothing is
    // drawn yet; the next pass shows it.
    std::snprintf(statusMessage, sizeof(statusMessage), "%s", text);
    statusMode = kStatusBlinking;
    holdCountdown = passes;
}

void StatusDisplay::updateStatus() {
    switch (statusMode) {
        case kStatusNormal: {
            char line[kLineCapacity];
            composeNormalLine(line, sizeof(line));
            showText(line, 0);
            break;
        }
        case kStatusBlinking:
            // The phase is taken from the countdown before it drops. With 16 passes, 16 is blank,
            // 15 to 11 are shown, 10 to 8 are blank, and so on.
            showBlinkPhase();
            if (countDown()) statusMode = kStatusNormal;
            break;
        case kStatusVersionStart:
            // This pass only arms the countdown and draws nothing. The text then shows for the
            // counts 75 down to 1, which is 75 passes.
            holdCountdown = kVersionPasses;
            statusMode = kStatusVersionShowing;
            break;
        case kStatusVersionShowing:
            showText(versionText(), 0);
            if (countDown()) {
                statusMode = kStatusVersionEnding;
                holdCountdown = kVersionEndingPasses;
            }
            break;
        case kStatusVersionEnding:
            endVersionText();
            if (countDown()) statusMode = kStatusNormal;
            break;
        case kStatusHold:
            // Nothing is drawn; the text showText wrote stays until the countdown runs out.
            if (countDown()) statusMode = kStatusNormal;
            break;
        // An unknown mode does nothing, so the display keeps whatever it last showed.
        default: break;
    }
}

// Shown while the countdown mod 8 is 3..7, blank for 0..2.
void StatusDisplay::showBlinkPhase() {
    showText(holdCountdown % 8 >= 3 ? statusMessage : "", 0);
    if (displayText != nullptr) displayText->invalid();
}

// The dark text goes first; the light one keeps showing the version text until the next line.
void StatusDisplay::endVersionText() {
    if (displayText == nullptr) return;
    displayText->setText("");
    displayText->invalid();
    // Puts the dark label back at full opacity, ready for the normal line that follows.
    displayText->setAlphaValue(1.0f);
}

void StatusDisplay::composeNormalLine(char* line, int capacity) {
    // While MIDI learn is on, the learn line replaces the whole normal line.
    if (plugin.midiLearnActive()) {
        composeLearnLine(line, capacity);
        return;
    }
    const std::string name = withoutExtension(plugin.patchFileName());
    char parameterName[MenuPlugin::kTextCapacity] = {};
    char parameterText[MenuPlugin::kTextCapacity] = {};
    // The buffers start zeroed. If a call writes nothing, the first byte stays '\0' and the line
    // with only the patch name is chosen.
    plugin.getParameterName(lastTouchedParam, parameterName);
    plugin.getParameterDisplay(lastTouchedParam, parameterText);
    const auto size = static_cast<size_t>(capacity);
    if (parameterName[0] == '\0') {
        // %10s pads names shorter than ten characters on the left and does not cut longer ones.
        std::snprintf(line, size, "%10s", name.c_str());
    } else if (showPatchName != 0) {
        std::snprintf(line, size, "%10s | %s: %s", name.c_str(), parameterName, parameterText);
    } else {
        std::snprintf(line, size, "%s: %s", parameterName, parameterText);
    }
}

// "Touch a parameter" until something is touched; then the target with its controller.
void StatusDisplay::composeLearnLine(char* line, int capacity) {
    const int32_t target = plugin.learnTarget();
    // Recording the target here means that, after learn ends, the normal line names the parameter
    // that was just learned.
    lastTouchedParam = target;
    const auto size = static_cast<size_t>(capacity);
    if (target < 0) {
        std::snprintf(line, size, "Touch a parameter");
        return;
    }
    // "N/A" stays when no controller is bound. %2d pads one-digit numbers ("CC # 5"), and "CC
    // #127" fits the 16 bytes.
    char controller[16] = "N/A";
    for (int32_t cc = 0; cc < kLearnControllers; ++cc) {
        if (plugin.controllerBinding(cc) == target) {
            std::snprintf(controller, sizeof(controller), "CC #%2d", cc);
            break;
        }
    }
    char parameterName[MenuPlugin::kTextCapacity] = {};
    plugin.getParameterName(target, parameterName);
    // The two formats differ only in the colon and a space, so the line keeps its length while the
    // colon blinks.
    const char* format = learnColonLit(tickCount) ? "Midi Learn: %s -> %s" : "Midi Learn  %s -> %s";
    std::snprintf(line, size, format, controller, parameterName);
}
