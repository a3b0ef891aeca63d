#include "editor/VelmGui.h"

#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/ControlFactory.h"
#include "editor/ControlLayout.h"
#include "editor/PanelImageLookup.h"
#include "editor/ParameterSnapping.h"
#include "params/ParamIndex.h"
#include "params/SaturatingConversion.h"
#include "plugin/VelmVST2.h"
#include "ui/CBitmap.h"
#include "ui/CFrame.h"
#include "ui/CKickButton.h"
#include "ui/COptionMenu.h"
#include "ui/CTextLabel.h"
#include "ui/CViewContainer.h"
#include "ui/x11/X11PlatformFrame.h"

namespace {

constexpr const char* kBackgroundImage = "VelmBackground.png";

// The display: two labels one pixel apart, the dark one over the light one.
constexpr CRect kDisplayHighlightRect{315, 17, 515, 41};
constexpr CRect kDisplayTextRect{314, 16, 514, 40};
constexpr CColor kDisplayHighlightColour{141, 192, 71, 255};
constexpr CColor kDisplayTextColour{22, 83, 50, 255};
// The invisible button over the display that opens the menu.
constexpr CRect kMenuButtonRect{309, 15, 516, 39};
// The menu has no size of its own: it only pops up, with its top-left corner here.
constexpr CRect kOptionMenuRect{302, 42, 302, 42};

// Entries of the option menu that the open and save buttons also reach.
constexpr int32_t kLoadPatchCommand = 0;
constexpr int32_t kSavePatchCommand = 1;

// Full scales of the plug-in's controller values.
constexpr float kPitchBendMax = 16383.0f;
constexpr float kModWheelMax = 127.0f;

bool isParameterTag(int32_t tag) { return tag >= 0 && tag < param::kNumParams; }

// Refuses anything but the plug-in object before the editor registers itself with it.
AudioEffect* requirePlugin(AudioEffect* effect) {
    if (dynamic_cast<VelmVST2*>(effect) == nullptr) throw std::invalid_argument("VelmGui needs a VelmVST2");
    return effect;
}

CTextLabel* newDisplayLabel(const CRect& size, const CColor& colour) {
    auto* label = new CTextLabel(size, "");
    label->setFontColor(colour);
    label->setTransparency(true);
    label->setHoriAlign(kLeftText);
    return label;
}

// The images of one opening, each decoded once however many controls show it. The controls
// hold their own references; the cache's go when the panel is built.
class PanelImages {
public:
    PanelImages() = default;
    PanelImages(const PanelImages&) = delete;
    PanelImages& operator=(const PanelImages&) = delete;
    ~PanelImages() {
        for (const auto& [name, image] : decoded) image->forget();
    }

    CBitmap* named(const char* name) {
        for (const auto& [decodedName, image] : decoded) {
            if (decodedName == name) return image;
        }
        return decoded.emplace_back(name, new CBitmap(name)).second;
    }

private:
    std::vector<std::pair<std::string_view, CBitmap*>> decoded;
};

// A panel image that fails to load still leaves a window of the editor's size.
CPoint panelSize(const CBitmap& background) {
    if (background.getWidth() > 0 && background.getHeight() > 0) return {background.getWidth(), background.getHeight()};
    return {VelmGui::kPanelWidth, VelmGui::kPanelHeight};
}

}  // namespace

VelmGui::VelmGui(AudioEffect* pluginEffect, PlatformFactory platformFactory)
    : AEffGUIEditor(requirePlugin(pluginEffect)),
      plugin(static_cast<VelmVST2&>(*pluginEffect)),
      createPlatform(platformFactory != nullptr ? platformFactory : &createX11PlatformFrame) {
    rect.top = 0;
    rect.left = 0;
    rect.bottom = kPanelHeight;
    rect.right = kPanelWidth;
}

VelmGui::~VelmGui() {
    if (frame != nullptr) close();
}

bool VelmGui::open(void* parentWindow) {
    // A host that opens again without closing may bring a new parent window: rebuild there.
    if (frame != nullptr) close();
    usePanelImages();
    auto* background = new CBitmap(kBackgroundImage);
    const CPoint size = panelSize(*background);
    std::unique_ptr<IPlatformFrame> platform =
        createPlatform(parentWindow, static_cast<int>(size.x), static_cast<int>(size.y));
    if (!platform) {
        background->forget();
        return false;
    }
    AEffGUIEditor::open(parentWindow);  // keeps the window and selects linear knobs
    frame = new CFrame(CRect(0, 0, size.x, size.y), this);
    frame->open(std::move(platform));
    frame->setSize(size.x, size.y);

    buildControls(background);
    background->forget();
    addDisplay();
    addOptionMenu();

    redrawWholePanel();
    updateStatus();
    resynchroniseControls();

    status.resetForOpen();
    redrawCountdown = 0;
    return true;
}

void VelmGui::close() {
    // First, while the controls are still known: the release of a cut-short drag can report
    // a value (the pitch wheel springs back) as well as end the edit.
    if (frame != nullptr) frame->endMouseGesture();
    forgetViews();
    AEffGUIEditor::close();
}

void VelmGui::idle() {
    if (frame == nullptr) return;
    status.countTick();
    showPendingParameters();
    AEffGUIEditor::idle();  // events, timers and painting, unless already inside a pass
    updateStatus();
    if (redrawCountdown > 0 && --redrawCountdown == 0) redrawWholePanel();
    // A loaded patch or restored chunk changed many values at once.
    if (plugin.paramsReloaded.exchange(0) != 0) redrawWholePanel();
}

void VelmGui::setParameter(VstInt32 index, float value) {
    pendingParameters.post(index, value);
}

void VelmGui::valueChanged(CControl* control) {
    const int32_t tag = control->getTag();
    const float value = control->getValue();
    // Touching anything ends the version text at once.
    if (status.statusMode == kStatusVersionShowing) status.statusMode = kStatusNormal;
    // Before the status pass below: it mirrors the plug-in's controllers into the wheels, and
    // would otherwise pull a wheel back to where it was one move ago.
    reactToControl(tag, value);
    if (isParameterTag(tag)) {
        plugin.setParameterAutomated(tag, value);
        // The value has just come back through setParameter. Showing it now, snapped, makes a
        // stepped slider move in steps while it is dragged.
        if (const std::optional<float> shown = pendingParameters.take(tag)) showParameter(tag, *shown);
        updateStatus();
        status.lastTouchedParam = tag;
    }
}

CControl* VelmGui::controlAt(int32_t tag) const {
    if (tag < 0 || tag >= editor_tag::kControlSlots) return nullptr;
    return controls[static_cast<std::size_t>(tag)];
}

void VelmGui::reactToControl(int32_t tag, float value) {
    SynthEngine& engine = plugin.synthEngine();
    switch (tag) {
        case param::pitchWheelPosition:
            engine.controllers.pitchBend.store(truncateSaturating(value * kPitchBendMax), std::memory_order_relaxed);
            break;
        case param::modWheelPosition:
            engine.controllers.modWheel.store(truncateSaturating(value * kModWheelMax), std::memory_order_relaxed);
            break;
        case param::chordmemory:
            // Switching chord memory off must not leave chord voices hanging.
            if (value == 0.0f) engine.requestAllNotesOff();
            break;
        case editor_tag::patchStep: stepPatchList(static_cast<int32_t>(value)); break;
        case editor_tag::patchOpen:
            if (value > 0.0f) executeCommand(kLoadPatchCommand);
            break;
        case editor_tag::patchSave:
            if (value > 0.0f) executeCommand(kSavePatchCommand);
            break;
        case editor_tag::menuButton:
            // The button reports 1 when released over it, then 0.
            if (value > 0.0f && optionMenu != nullptr) optionMenu->popup();
            break;
        case editor_tag::optionMenu: executeCommand(static_cast<int32_t>(value)); break;
        default: break;
    }
}

// ---- Building the panel -------------------------------------------------------------------

// Rows are created in table order, so later rows lie on top.
void VelmGui::buildControls(CBitmap* background) {
    auto* panel = new CViewContainer(CRect(0, 0, background->getWidth(), background->getHeight()), background);
    PanelImages images;
    for (const ControlLayoutRow& row : ControlLayout) {
        CControl* control = createControl(row, images.named(row.imageName), this);
        controls[static_cast<std::size_t>(row.tag)] = control;
        panel->addView(control);
    }
    frame->addView(panel);
}

void VelmGui::addDisplay() {
    displayHighlight = newDisplayLabel(kDisplayHighlightRect, kDisplayHighlightColour);
    frame->addView(displayHighlight);
    displayText = newDisplayLabel(kDisplayTextRect, kDisplayTextColour);
    frame->addView(displayText);
    frame->addView(new CKickButton(kMenuButtonRect, this, editor_tag::menuButton, nullptr));
}

void VelmGui::addOptionMenu() {
    optionMenu = new COptionMenu(kOptionMenuRect, this, editor_tag::optionMenu);
    frame->addView(optionMenu);
    rebuildMenu();
}

// Every control shows the plug-in's current value. Values posted before this are older than
// what getParameter returns, so they are dropped first.
void VelmGui::resynchroniseControls() {
    pendingParameters.discardAll();
    for (int32_t index = 0; index < param::kNumParams; ++index) showParameter(index, plugin.getParameter(index));
}

void VelmGui::showParameter(int32_t index, float value) {
    if (CControl* control = controlAt(index)) control->setValue(snappedForDisplay(index, value));
}

void VelmGui::showPendingParameters() {
    for (int32_t index = 0; index < param::kNumParams; ++index) {
        if (const std::optional<float> value = pendingParameters.take(index)) showParameter(index, *value);
    }
}

void VelmGui::mirrorPluginIntoPanel() {
    const SynthEngine& engine = plugin.synthEngine();
    if (CControl* led = controlAt(editor_tag::midiActivityLed)) {
        led->setValue(engine.midiActivityFrames.load(std::memory_order_relaxed) > 0 ? 1.0f : 0.0f);
    }
    followController(param::pitchWheelPosition, engine.controllers.pitchBend.load(std::memory_order_relaxed),
                     kPitchBendMax);
    followController(param::modWheelPosition, engine.controllers.modWheel.load(std::memory_order_relaxed),
                     kModWheelMax);
}

// A wheel that already stands for the controller's value stays where the mouse left it: a
// wheel let go at the centre stays at exactly 0.5, so a click that does not move it reports
// nothing.
void VelmGui::followController(int32_t wheelTag, int32_t controllerValue, float fullScale) {
    CControl* wheel = controlAt(wheelTag);
    if (wheel == nullptr || truncateSaturating(wheel->getValue() * fullScale) == controllerValue) return;
    wheel->setValue(static_cast<float>(controllerValue) / fullScale);
}

void VelmGui::redrawWholePanel() {
    frame->setDirty(true);
    frame->invalid();
}

void VelmGui::forgetViews() {
    controls.fill(nullptr);
    displayText = nullptr;
    displayHighlight = nullptr;
    optionMenu = nullptr;
    attachMenuAndDisplay();
}
