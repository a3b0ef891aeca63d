// The plug-in's window: a 990 × 430 panel painted from the images compiled into the module,
// the 48 controls of ControlLayout, the two-colour display with the invisible menu button over
// it, and the option menu. The plug-in creates it at construction and keeps it for life; the
// window itself exists only between open and close. Construction touches neither images nor
// the window system, so a host that never opens the editor pays nothing for it.
//
// Threads: open, close, idle, valueChanged and the menu run on the host's UI thread.
// setParameter runs on whichever thread set the parameter, the audio thread included; it only
// posts the value, and the next idle shows it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "editor/EditorTags.h"
#include "editor/MenuCommandSurface.h"
#include "editor/OptionMenuCommands.h"
#include "editor/PendingParameters.h"
#include "editor/StatusDisplay.h"
#include "editor/VelmMenuPlugin.h"
#include "ui/AEffGUIEditor.h"
#include "ui/CControlListener.h"
#include "ui/PlatformFrame.h"

class AudioEffect;
class CBitmap;
class CControl;
class COptionMenu;
class CTextLabel;
class VelmVST2;

class VelmGui : public AEffGUIEditor, public CControlListener, private MenuCommandSurface {
public:
    // Makes the window inside the host's window; null when there is no display to open.
    using PlatformFactory = std::unique_ptr<IPlatformFrame> (*)(void* parentWindow, int width, int height);

    // `pluginEffect` must be the plug-in object; the editor registers itself with it. Tests and
    // tools pass their own window maker.
    explicit VelmGui(AudioEffect* pluginEffect, PlatformFactory platformFactory = nullptr);
    ~VelmGui() override;

    // UI thread. False when no window could be made.
    bool open(void* parentWindow) override;
    void close() override;
    // UI thread: one pass of the editor's run loop.
    void idle() override;
    // Any thread: the control of `index` follows at the next idle.
    void setParameter(VstInt32 index, float value) override;
    // UI thread: a control or the option menu reports a user action.
    void valueChanged(CControl* control) override;

    // The control with `tag`, or null while the window is closed or for a tag without one.
    CControl* controlAt(int32_t tag) const;
    CTextLabel* displayLabel() const { return displayText; }
    CTextLabel* displayHighlightLabel() const { return displayHighlight; }
    COptionMenu* getOptionMenu() const { return optionMenu; }

    static constexpr int32_t kPanelWidth = 990;
    static constexpr int32_t kPanelHeight = 430;

private:
    // ---- The option menu and the status display --------------------------------------
    // Fills the option menu's entries.
    void rebuildMenu();
    // Carries out the option menu entry at `command` (also the open and save buttons).
    void executeCommand(int32_t command);
    // Steps through the patch folder: -1 previous, +1 next.
    void stepPatchList(int32_t steps);
    // One status pass: the display line, the plug-in's state mirrored into the panel, the
    // menu's switch titles.
    void updateStatus() override;
    // The menu and the display work on the window's views; null while it is closed.
    void attachMenuAndDisplay();
    // What the menu's commands ask of the window.
    void markFrameDirty() override;
    void redrawAfterPasses(int32_t passes) override;
    void serviceWhileModal() override;

    // ---- The panel ----------------------------------------------------------------------
    void buildControls(CBitmap* background);
    void addDisplay();
    void addOptionMenu();
    void resynchroniseControls();
    void showParameter(int32_t index, float value);
    void showPendingParameters();
    // The MIDI activity LED and both wheels follow the plug-in.
    void mirrorPluginIntoPanel();
    void followController(int32_t wheelTag, int32_t controllerValue, float fullScale);
    void redrawWholePanel();
    void reactToControl(int32_t tag, float value);
    void forgetViews();

    VelmVST2& plugin;
    PlatformFactory createPlatform;
    PendingParameters pendingParameters;
    // Indexed by tag; filled while the window is open. The views belong to the frame.
    std::array<CControl*, editor_tag::kControlSlots> controls{};
    CTextLabel* displayText = nullptr;       // dark line, drawn on top
    CTextLabel* displayHighlight = nullptr;  // light line, one pixel right and down
    COptionMenu* optionMenu = nullptr;

    // ---- The menu and the status display: kept while the window is closed ---------------
    VelmMenuPlugin menuPlugin{plugin};
    StatusDisplay status{menuPlugin};
    OptionMenuCommands menu{menuPlugin, status, *this};
    int32_t redrawCountdown = 0;  // idle passes until the whole panel is redrawn; 0 = none
};
