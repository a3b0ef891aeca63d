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
        if (opcode == audioMasterAutomate || opcode == audioMasterBeginEdit || opcode == audioMasterEndEdit) {
            hostCalls.push_back({opcode, index, opt});
        }
        return opcode == audioMasterVersion ? 2400 : 0;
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
        const bool opened = editor->open(reinterpret_cast<void*>(uintptr_t{0x2a00001}));
        if (opened) editor->idle();
        return opened;
    }
    CControl& control(int32_t tag) { return *editor->controlAt(tag); }
    OffscreenPlatformFrame& window() { return static_cast<OffscreenPlatformFrame&>(*editor->getFrame()->getPlatformFrame()); }

    // Mouse input in panel coordinates, left button.
    void press(CPoint at) { editor->getFrame()->onMouseDown(at, kLButton); }
    void moveTo(CPoint at) { editor->getFrame()->onMouseMoved(at, kLButton); }
    void release(CPoint at) { editor->getFrame()->onMouseUp(at, kLButton); }
    void click(CPoint at) {
        press(at);
        release(at);
    }
    static CPoint centreOf(const CControl& c) {
        const CRect& r = c.getViewSize();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // The host's automation requests for `index`, oldest first.
    std::vector<float> automations(VstInt32 index) const {
        std::vector<float> values;
        for (const HostCall& call : hostCalls) {
            if (call.opcode == audioMasterAutomate && call.index == index) values.push_back(call.value);
        }
        return values;
    }

    // A note-on, rendered at once; then blocks render on this thread as the audio thread would.
    void playNote(int key) {
        VstMidiEvent on{kVstMidiType, sizeof(VstMidiEvent), 0, 0, 0, 0, {char(0x90), char(key), 100, 0}, 0, 0, 0, 0};
        VstEvents events{1, 0, {reinterpret_cast<VstEvent*>(&on), nullptr}};
        plugin->processEvents(&events);
        processBlock();
    }
    void processBlock(int32_t frames = 64) {
        std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
        float* outputs[2] = {left.data(), right.data()};
        plugin->processReplacing(nullptr, outputs, frames);
    }

    std::unique_ptr<VelmVST2> plugin;
    VelmGui* editor;  // owned by the plug-in
};

}  // namespace editor_test
