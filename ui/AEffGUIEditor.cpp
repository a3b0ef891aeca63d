#include "ui/AEffGUIEditor.h"

#include "vst/AudioEffectX.h"
#include "ui/CFrame.h"

AEffGUIEditor::AEffGUIEditor(AudioEffect* effectOfEditor) : AEffEditor(effectOfEditor) {
    if (effect) effect->setEditor(this);
}

AEffGUIEditor::~AEffGUIEditor() {
    if (frame) frame->forget();
}

bool AEffGUIEditor::getRect(ERect** rectangle) {
    *rectangle = &rect;
    return true;
}

bool AEffGUIEditor::open(void* parentWindow) {
    AEffEditor::open(parentWindow);
    knobMode = kLinearMode;
    return true;
}

void AEffGUIEditor::close() {
    if (frame) {
        CFrame* closing = frame;
        frame = nullptr;
        closing->forget();
    }
    AEffEditor::close();
}

void AEffGUIEditor::idle() {
    if (inIdle || frame == nullptr) return;
    inIdle = true;
    frame->idle();
    inIdle = false;
}

bool AEffGUIEditor::setKnobMode(VstInt32 mode) {
    knobMode = mode;
    return true;
}

bool AEffGUIEditor::onKeyDown(VstKeyCode& keyCode) { return frame && frame->onKeyDown(keyCode) > 0; }

bool AEffGUIEditor::onKeyUp(VstKeyCode& keyCode) { return frame && frame->onKeyUp(keyCode) > 0; }

void AEffGUIEditor::beginEdit(std::int32_t index) {
    if (auto* effectX = dynamic_cast<AudioEffectX*>(effect)) effectX->beginEdit(index);
}

void AEffGUIEditor::endEdit(std::int32_t index) {
    if (auto* effectX = dynamic_cast<AudioEffectX*>(effect)) effectX->endEdit(index);
}

bool AEffGUIEditor::beforeSizeChange(const CRect& newSize, const CRect& /*oldSize*/) {
    auto* effectX = dynamic_cast<AudioEffectX*>(effect);
    if (effectX == nullptr) return true;
    return effectX->sizeWindow(static_cast<VstInt32>(newSize.getWidth()), static_cast<VstInt32>(newSize.getHeight()));
}
