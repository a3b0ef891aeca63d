// A plug-in object with its editor open on an offscreen window, and a host that records the
// automation and edit brackets the editor makes. Mouse input goes straight to the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/VelmGui.h"
#include "plugin/VelmVST2.h"
#include "ui/CControl.h"
#include "ui/CFrame.h"
#include "ui/CTextLabel.h"
#include "ui/OffscreenPlatformFrame.h"

namespace editor_test {

struct HostCall {
    VstInt32 opcode;
    VstInt32 index;
    float value;
};

class EditorFixture {
public:
    static inline std::vector<HostCall> hostCalls;

    static VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float opt) {
        if (opcode == audioMasterVersion) return 2400;
        if (opcode == audioMasterAutomate || opcode == audioMasterBeginEdit || opcode == audioMasterEndEdit) {
            hostCalls.push_back({opcode, index, opt});
        }
        return 0;
    }
    static std::unique_ptr<IPlatformFrame> offscreenWindow(void*, int width, int height) {
        return std::make_unique<OffscreenPlatformFrame>(width, height);
    }

    EditorFixture() : plugin(std::make_unique<VelmVST2>(hostCallback)), editor(new VelmGui(plugin.get(), offscreenWindow)) {
        hostCalls.clear();
        plugin->resume();
    }

    // Opens the window and runs the first idle pass, which paints the panel as a host's would.
    bool open() {
        if (!editor->open(reinterpret_cast<void*>(uintptr_t{0x2a00001}))) return false;
        editor->idle();
        return true;
    }
    CControl& control(int32_t tag) { return *editor->controlAt(tag); }

    // A press, moves and a release, in panel coordinates.
    void press(CPoint at, int32_t buttons = kLButton) { editor->getFrame()->onMouseDown(at, buttons); }
    void moveTo(CPoint at, int32_t buttons = kLButton) { editor->getFrame()->onMouseMoved(at, buttons); }
    void release(CPoint at) {
        CButtonState buttons(kLButton);
        editor->getFrame()->onMouseUp(at, buttons);
    }
    void click(CPoint at) {
        press(at);
        release(at);
    }
    static CPoint centreOf(const CControl& c) {
        const CRect& r = c.getViewSize();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    int automations(VstInt32 index) const {
        int n = 0;
        for (const HostCall& call : hostCalls) n += call.opcode == audioMasterAutomate && call.index == index;
        return n;
    }
    const HostCall* lastAutomation(VstInt32 index) const {
        for (auto call = hostCalls.rbegin(); call != hostCalls.rend(); ++call) {
            if (call->opcode == audioMasterAutomate && call->index == index) return &*call;
        }
        return nullptr;
    }

    // A note-on at the start of the next block, rendered at once.
    void playNote(int key) {
        VstMidiEvent on{};
        on.type = kVstMidiType;
        on.byteSize = sizeof(VstMidiEvent);
        on.midiData[0] = static_cast<char>(0x90);
        on.midiData[1] = static_cast<char>(key);
        on.midiData[2] = 100;
        VstEvents events{1, 0, {reinterpret_cast<VstEvent*>(&on), nullptr}};
        plugin->processEvents(&events);
        processBlock();
    }

    // Renders one block on this thread, carrying out what the editor posted to the engine.
    void processBlock(int32_t frames = 64) {
        std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
        float* outputs[2] = {left.data(), right.data()};
        plugin->processReplacing(nullptr, outputs, frames);
    }

    std::unique_ptr<VelmVST2> plugin;
    VelmGui* editor;  // owned by the plug-in
};

}  // namespace editor_test
