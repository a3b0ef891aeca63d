/*
 * A control keeps its value clamped to [vmin, vmax] and compares it with oldValue, the value last
 * drawn, to know whether it needs drawing; setDirty forces or clears that difference. begin and
 * end edits are counted, so nested pairs give one bracket at the listener and, through the parent
 * frame, at the host. stepValue turns one wheel notch or arrow press into a complete edit.
 */
#include "ui/CControl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/CControlListener.h"
#include "ui/CFrame.h"
#include "ui/VirtualKey.h"

CControl::CControl(const CRect& viewSize, CControlListener* controlListener, std::int32_t controlTag,
                   CBitmap* backgroundBitmap)
    : CView(viewSize), listener(controlListener), tag(controlTag) {
    if (backgroundBitmap) setBackground(backgroundBitmap);
    // value starts at 0 and oldValue at 1, so a new control counts as dirty until it is first
    // drawn.
    dirty = false;
    oldValue = 1.0f;
}

void CControl::setValue(float newValue) {
    // A host may send anything; NaN would survive the clamp and reach the picture arithmetic.
    value = std::isnan(newValue) ? vmin : std::clamp(newValue, vmin, vmax);
}

void CControl::setValueNormalized(float normalized) {
    setValue(vmin + std::clamp(normalized, 0.0f, 1.0f) * getRange());
}

float CControl::getValueNormalized() const {
    const float range = getRange();
    // A zero range answers 0 instead of dividing by zero.
    return range == 0.0f ? 0.0f : (value - vmin) / range;
}

void CControl::bounceValue() { value = std::clamp(value, vmin, vmax); }

void CControl::setTag(std::int32_t newTag) {
    if (listener) listener->controlTagWillChange(this);
    tag = newTag;
    if (listener) listener->controlTagDidChange(this);
}

void CControl::valueChanged() {
    if (listener) listener->valueChanged(this);
}

void CControl::beginEdit() {
    // Only the first begin reports. The listener hears it before the frame, and endEdit reverses
    // that order.
    if (++editDepth != 1) return;
    if (listener) listener->controlBeginEdit(this);
    if (parentFrame) parentFrame->beginEdit(tag);
}

void CControl::endEdit() {
    // An unmatched end is ignored rather than reported.
    if (editDepth == 0) return;
    if (--editDepth != 0) return;
    if (parentFrame) parentFrame->endEdit(tag);
    if (listener) listener->controlEndEdit(this);
}

void CControl::setDirty(bool state) {
    CView::setDirty(state);
    // Forcing dirty picks an oldValue that differs from value: -1, or 0 when value is itself -1.
    if (state)
        oldValue = value == -1.0f ? 0.0f : -1.0f;
    else
        oldValue = value;
}

bool CControl::isDirty() const { return value != oldValue || CView::isDirty(); }

bool CControl::isTypeOf(const char* className) const {
    return std::strcmp(className, "CControl") == 0 || CView::isTypeOf(className);
}

bool CControl::isDefaultValueClick(const CButtonState& buttons) {
    // Control with Shift added does not count, nor does any other button.
    return buttons.isLeftButton() && buttons.getModifierState() == kControl;
}

void CControl::stepValue(float steps, bool fine) {
    // Example: with the default 0.1, a fine step down from 0.5 moves to 0.49.
    const float increment = fine ? wheelIncrement * 0.1f : wheelIncrement;
    setValueNormalized(getValueNormalized() + steps * increment);
    // Example: a step past either end clamps the value back to the one last drawn, so nothing is
    // reported when the control is otherwise clean.
    if (!isDirty()) return;
    invalid();
    beginEdit();
    valueChanged();
    endEdit();
}

std::int32_t CControl::stepByArrowKey(const VstKeyCode& keyCode) {
    const bool fine = (keyCode.modifier & MODIFIER_SHIFT) != 0;
    switch (keyCode.virt) {
        case VKEY_UP:
        case VKEY_RIGHT: stepValue(1.0f, fine); return 1;
        case VKEY_DOWN:
        case VKEY_LEFT: stepValue(-1.0f, fine); return 1;
        default: return -1;
    }
}
