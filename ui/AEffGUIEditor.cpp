/*
 * Binds the host's editor calls to a CFrame. open records the thread that drives the editor, idle
 * runs one frame pass after replaying queued keys, and close ends any drag, empties the queue and
 * releases the frame. A key arriving on the idling thread goes straight to the frame. A key from
 * another thread is queued under the mutex, but only while the frame is open and only for arrows
 * or Return; it is replayed on the next idle. Edit brackets and size requests reach the effect
 * only when it is an AudioEffectX.
 */
#include "ui/AEffGUIEditor.h"

#include "ui/CFrame.h"
#include "ui/VirtualKey.h"
#include "vst/AudioEffectX.h"

namespace {

// The keys the controls act on: arrows, which CControl::stepByArrowKey steps with, and Return. A
// queued key's answer to the host is true only for these.
bool isKeyOfTheControls(const VstKeyCode& keyCode) {
    switch (keyCode.virt) {
        case VKEY_UP:
        case VKEY_DOWN:
        case VKEY_LEFT:
        case VKEY_RIGHT:
        case VKEY_RETURN: return true;
        default: return false;
    }
}

}  // namespace

AEffGUIEditor::AEffGUIEditor(AudioEffect* effectOfEditor) : AEffEditor(effectOfEditor) {
    // With no effect nothing is registered, and the dynamic_casts below then yield null, so edits
    // and resizes go nowhere.
    if (effect) effect->setEditor(this);
}

AEffGUIEditor::~AEffGUIEditor() {
    // Releases the creator's reference. close has already cleared frame, so this only acts when
    // the editor is destroyed while open.
    if (frame) frame->forget();
}

bool AEffGUIEditor::getRect(ERect** rectangle) {
    *rectangle = &rect;
    return true;
}

bool AEffGUIEditor::open(void* parentWindow) {
    AEffEditor::open(parentWindow);
    // onKey compares against this to tell keys on the idling thread from keys on other threads.
    // idle stores it again in case the host idles on a different thread than the one that opened
    // the editor.
    uiThread = std::this_thread::get_id();
    // knobMode is static, so opening any editor resets the mode for every editor in the process.
    knobMode = kLinearMode;
    return true;
}

void AEffGUIEditor::close() {
    // A drag cut short by the closing window still ends its edit at the host.
    if (frame) frame->endMouseGesture();
    // Cleared before the queue, so a key from another thread that arrives during close is refused
    // rather than left queued.
    frameOpen = false;
    {
        const std::lock_guard lock(pendingKeysMutex);
        pendingKeys.clear();
    }
    if (frame) {
        // frame is nulled before the release, so code that runs while the views are destroyed
        // finds no frame; onKey then answers false.
        CFrame* closing = frame;
        frame = nullptr;
        closing->forget();
    }
    AEffEditor::close();
}

void AEffGUIEditor::idle() {
    // Without a frame (before a derived open builds it, or after close) there is nothing to idle.
    if (inIdle || frame == nullptr) return;
    inIdle = true;
    uiThread = std::this_thread::get_id();
    // Keys from other threads are only queued after the first idle has run.
    frameOpen = true;
    dispatchPendingKeys();
    frame->idle();
    inIdle = false;
}

void AEffGUIEditor::dispatchPendingKeys() {
    std::vector<PendingKey> keys;
    {
        const std::lock_guard lock(pendingKeysMutex);
        // Swapping under the lock lets other threads keep queueing while the frame handles keys. A
        // key queued during dispatch waits for the next idle.
        keys.swap(pendingKeys);
    }
    for (PendingKey& key : keys) {
        // A key handler may close the editor; the remaining keys are then dropped.
        if (frame == nullptr) return;
        if (key.down)
            frame->onKeyDown(key.code);
        else
            frame->onKeyUp(key.code);
    }
}

bool AEffGUIEditor::setKnobMode(VstInt32 mode) {
    knobMode = mode;
    return true;
}

bool AEffGUIEditor::onKeyDown(VstKeyCode& keyCode) { return onKey(keyCode, true); }

bool AEffGUIEditor::onKeyUp(VstKeyCode& keyCode) { return onKey(keyCode, false); }

bool AEffGUIEditor::onKey(VstKeyCode& keyCode, bool down) {
    // On the idling thread the answer is the frame's: dispatchKey returns -1 for an unused key, so
    // only a positive result counts as used.
    if (std::this_thread::get_id() == uiThread.load()) {
        if (frame == nullptr) return false;
        return (down ? frame->onKeyDown(keyCode) : frame->onKeyUp(keyCode)) > 0;
    }
    // Here true only means the key was queued; the frame has not seen it yet.
    if (!frameOpen || !isKeyOfTheControls(keyCode)) return false;
    const std::lock_guard lock(pendingKeysMutex);
    pendingKeys.push_back({keyCode, down});
    return true;
}

void AEffGUIEditor::beginEdit(std::int32_t index) {
    // A plain AudioEffect has no edit brackets, so they are skipped for it.
    if (auto* effectX = dynamic_cast<AudioEffectX*>(effect)) effectX->beginEdit(index);
}

void AEffGUIEditor::endEdit(std::int32_t index) {
    if (auto* effectX = dynamic_cast<AudioEffectX*>(effect)) effectX->endEdit(index);
}

bool AEffGUIEditor::beforeSizeChange(const CRect& newSize, const CRect& /*oldSize*/) {
    auto* effectX = dynamic_cast<AudioEffectX*>(effect);
    // Without AudioEffectX the new size is accepted without asking the host. Otherwise the host's
    // sizeWindow answer decides, and false makes CFrame::setSize keep the old size.
    if (effectX == nullptr) return true;
    return effectX->sizeWindow(static_cast<VstInt32>(newSize.getWidth()), static_cast<VstInt32>(newSize.getHeight()));
}
