// The VST 2.4 editor binding of the toolkit: answers the host's editor requests with a
// frame, passes edit brackets from the controls to the effect and holds the knob mode
// shared by every editor in the process.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "vst/AEffEditor.h"
#include "ui/FrameEditorInterface.h"

class AudioEffect;
class CFrame;

class AEffGUIEditor : public AEffEditor, public FrameEditorInterface {
public:
    // Registers itself as the effect's editor.
    explicit AEffGUIEditor(AudioEffect* effect);
    ~AEffGUIEditor() override;

    // The rectangle is valid before open; derived editors set `rect` in their constructor.
    bool getRect(ERect** rectangle) override;
    // Stores the window and selects linear knobs. Derived editors build the frame after it.
    bool open(void* parentWindow) override;
    // Forgets the frame, which takes every view with it, and clears the window.
    void close() override;
    // One frame idle pass, unless one is already running further up the stack (a modal
    // menu or dialog that calls idle would otherwise re-enter the frame).
    void idle() override;
    bool setKnobMode(VstInt32 mode) override;
    // Keys go to the frame's focus view. Some hosts send them from another thread than the
    // one that idles the editor; such keys wait for the next idle, and the answer is whether
    // the controls use that key at all.
    bool onKeyDown(VstKeyCode& keyCode) override;
    bool onKeyUp(VstKeyCode& keyCode) override;

    // FrameEditorInterface
    void beginEdit(std::int32_t index) override;
    void endEdit(std::int32_t index) override;
    std::int32_t getKnobMode() const override { return knobMode.load(std::memory_order_relaxed); }
    bool beforeSizeChange(const CRect& newSize, const CRect& oldSize) override;

    CFrame* getFrame() const { return frame; }
    AudioEffect* getEffect() const { return effect; }
    bool isInIdle() const { return inIdle; }

protected:
    ERect rect{};
    CFrame* frame = nullptr;

private:
    struct PendingKey {
        VstKeyCode code;
        bool down;
    };
    bool onKey(VstKeyCode& keyCode, bool down);
    void dispatchPendingKeys();

    // One mode for every editor in the process; hosts may set it from any thread.
    static inline std::atomic<std::int32_t> knobMode{kCircularMode};
    bool inIdle = false;
    std::atomic<std::thread::id> uiThread{};
    std::atomic<bool> frameOpen{false};
    std::mutex pendingKeysMutex;
    std::vector<PendingKey> pendingKeys;
};
