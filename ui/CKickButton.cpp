/*
 * Implements a momentary button driven by the mouse or the Return key. A left press opens an edit,
 * and the pointer's position, checked again on every move, sets the value to vmax inside the view
 * and vmin outside it. The release reports vmax first if the last position was inside, then
 * reports vmin and closes the edit. Return pressed and released without modifiers does the same:
 * each key-down opens an edit that the matching key-up closes.
 */
#include "ui/CKickButton.h"

#include <cstring>

#include "ui/CBitmap.h"
#include "ui/VirtualKey.h"

CKickButton::CKickButton(const CRect& viewSize, CControlListener* controlListener, std::int32_t controlTag,
                         CBitmap* backgroundBitmap, const CPoint& bitmapOffset)
    : CControl(viewSize, controlListener, controlTag, backgroundBitmap),
      offset(bitmapOffset),
      heightOfOneImage(viewSize.getHeight()) {
    setWantsFocus(true);
}

void CKickButton::draw(CDrawContext* context) {
    bounceValue();
    if (background) {
        CPoint where = offset;
        // The bitmap holds two images stacked one view height apart; the lower one is shown while
        // the value is vmax.
        if (value == vmax) where.y += heightOfOneImage;
        background->draw(context, size, where);
    }
    setDirty(false);
}

CMouseEventResult CKickButton::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.has(kLButton)) return kMouseEventNotHandled;
    beginEdit();
    return onMouseMoved(where, buttons);
}

CMouseEventResult CKickButton::onMouseMoved(CPoint& where, const CButtonState& /*buttons*/) {
    if (!isEditing()) return kMouseEventNotHandled;
    value = size.pointInsideInclusive(where) ? vmax : vmin;
    if (isDirty()) invalid();
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/) {
    // Whether the release counts was decided by the last press or move, not by this point.
    if (value > vmin) valueChanged();
    value = vmin;
    valueChanged();
    if (isDirty()) invalid();
    endEdit();
    return kMouseEventHandled;
}

std::int32_t CKickButton::onKeyDown(VstKeyCode& keyCode) {
    // Returning -1 leaves the key unused so the frame can offer it to the parents.
    if (keyCode.virt != VKEY_RETURN || keyCode.modifier != 0) return -1;
    value = vmax;
    invalid();
    beginEdit();
    valueChanged();
    return 1;
}

std::int32_t CKickButton::onKeyUp(VstKeyCode& keyCode) {
    if (keyCode.virt != VKEY_RETURN || keyCode.modifier != 0) return -1;
    value = vmin;
    invalid();
    valueChanged();
    endEdit();
    return 1;
}

bool CKickButton::isTypeOf(const char* className) const {
    return std::strcmp(className, "CKickButton") == 0 || CControl::isTypeOf(className);
}
