// A plug-in with its editor open in a host window on the test's X server, driven as a DAW
// drives it: idle calls every 20 ms, synthetic pointer input through XTest, pixels read back.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "host/VstInstance.h"
#include "host/VstModule.h"
#include "tools/velmora-editor/HostWindow.h"

class HostedEditor {
public:
    // Loads and starts the module, makes a host window of the editor's size and opens the
    // editor in it. Null, with `error` set, at the first step that fails.
    static std::unique_ptr<HostedEditor> start(const std::string& modulePath, std::string& error);
    ~HostedEditor();

    VstInstance& plugin() { return *plugin_; }
    HostWindow& window() { return *window_; }

    bool openEditor();
    // Idle passes of the editor, `intervalMs` apart; host window events are handled between.
    void idle(int passes, int intervalMs = 20);
    // A left-button drag in window coordinates, through the pointer of the X server, with
    // idle passes between the steps so the editor sees each position.
    void drag(int fromX, int fromY, int toX, int toY, int steps = 5);
    // The same drag without the release: the button stays down on the X server.
    void dragWithoutRelease(int fromX, int fromY, int toX, int toY, int steps = 5);
    void releaseButton();
    // The host window's pixels within the rectangle, as ARGB words row by row.
    std::vector<uint32_t> pixels(int x, int y, int width, int height);

private:
    HostedEditor() = default;
    void movePointer(int x, int y);

    std::shared_ptr<VstModule> module_;
    std::unique_ptr<VstInstance> plugin_;
    std::unique_ptr<HostWindow> window_;
};
