/*
 * Implements a three-state rocker whose value rests at 0 and is pushed to vmin (-1) or vmax (1). A
 * held mouse press follows the pointer across the top and bottom halves, the Up and Down keys push
 * until they are released, and a wheel step pushes and arms a frame timer that brings the switch
 * back to rest. Mouse and key edits are bracketed by beginEdit and endEdit, while a run of wheel
 * steps keeps one edit open until resetAfterWheel or detachFromFrame closes it.
 */
#include "ui/CRockerSwitch.h"

#include <cstring>

#include "ui/CBitmap.h"
#include "ui/CFrame.h"
#include "ui/VirtualKey.h"

CRockerSwitch::CRockerSwitch(const CRect& viewSize, CControlListener* controlListener, std::int32_t controlTag,
                             CBitmap* backgroundBitmap, const CPoint& bitmapOffset, std::int32_t switchStyle)
    : CControl(viewSize, controlListener, controlTag, backgroundBitmap), offset(bitmapOffset), style(switchStyle) {
    vmin = -1.0f;
    vmax = 1.0f;
    value = 0.0f;
    setWantsFocus(true);
}

CRockerSwitch::~CRockerSwitch() {
    // The timer's callback holds this, so the timer is stopped before the switch goes away.
    if (parentFrame) parentFrame->stopTimer(this);
}

void CRockerSwitch::draw(CDrawContext* context) {
    if (background) {
        const CCoord pictureHeight = size.getHeight();
        CCoord picture = 1;
        // Picture 0 (the top one) is shown for vmin, 1 for rest and 2 for vmax, each one view
        // height apart.
        if (value == vmin) picture = 0;
        else if (value == vmax) picture = 2;
        background->draw(context, size, CPoint(offset.x, offset.y + picture * pictureHeight));
    }
    setDirty(false);
}

bool CRockerSwitch::reportIfDirty() {
    if (!isDirty()) return false;
    valueChanged();
    invalid();
    return true;
}

CMouseEventResult CRockerSwitch::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.has(kLButton)) return kMouseEventNotHandled;
    entryValue = value;
    beginEdit();
    return onMouseMoved(where, buttons);
}

CMouseEventResult CRockerSwitch::onMouseMoved(CPoint& where, const CButtonState& /*buttons*/) {
    if (!isEditing()) return kMouseEventNotHandled;
    const CCoord middle = size.top + size.getHeight() / 2;
    const bool insideX = where.x >= size.left && where.x <= size.right;
    // A point exactly on the middle line takes the first branch and pushes to vmin; outside the
    // view the value returns to what it was at the press.
    if (insideX && where.y >= size.top && where.y <= middle)
        value = vmin;
    else if (insideX && where.y >= middle && where.y <= size.bottom)
        value = vmax;
    else
        value = entryValue;
    reportIfDirty();
    return kMouseEventHandled;
}

CMouseEventResult CRockerSwitch::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/) {
    // The return to rest is drawn but not reported.
    value = 0.0f;
    if (isDirty()) invalid();
    endEdit();
    return kMouseEventHandled;
}

bool CRockerSwitch::onWheel(const CPoint& /*where*/, const float& distance, const CButtonState& /*buttons*/) {
    value = distance > 0 ? vmin : vmax;
    if (isDirty()) {
        invalid();
        if (!isEditing()) beginEdit();
        valueChanged();
    }
    if (parentFrame && isEditing()) {
        wheelResetPending = true;
        // Restarting the timer on each step keeps a run of wheel steps in one edit; the reset
        // comes only after a pause of kWheelResetDelay.
        parentFrame->startTimer(this, kWheelResetDelay, [this] { resetAfterWheel(); });
    }
    return true;
}

void CRockerSwitch::resetAfterWheel() {
    wheelResetPending = false;
    value = 0.0f;
    valueChanged();
    invalid();
    endEdit();
}

std::int32_t CRockerSwitch::onKeyDown(VstKeyCode& keyCode) {
    if (keyCode.modifier != 0 || (keyCode.virt != VKEY_UP && keyCode.virt != VKEY_DOWN)) return -1;
    value = keyCode.virt == VKEY_UP ? vmin : vmax;
    invalid();
    beginEdit();
    valueChanged();
    return 1;
}

// Unlike a mouse release, the key release reports the return to rest.
std::int32_t CRockerSwitch::onKeyUp(VstKeyCode& keyCode) {
    if (keyCode.modifier != 0 || (keyCode.virt != VKEY_UP && keyCode.virt != VKEY_DOWN)) return -1;
    value = 0.0f;
    invalid();
    valueChanged();
    endEdit();
    return 1;
}

void CRockerSwitch::detachFromFrame() {
    if (wheelResetPending) {
        wheelResetPending = false;
        if (parentFrame) parentFrame->stopTimer(this);
        value = 0.0f;
        endEdit();
    }
    CControl::detachFromFrame();
}

bool CRockerSwitch::isTypeOf(const char* className) const {
    return std::strcmp(className, "CRockerSwitch") == 0 || CControl::isTypeOf(className);
}
