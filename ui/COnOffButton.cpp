/*
 * Toggles between vmin and vmax by mouse click or by the Return key, drawing the top or bottom
 * half of its bitmap. The press only opens an edit; onMouseUp toggles and reports when the edit is
 * open and the release lands inside, edges included, and it closes the edit in either case.
 */
#include "ui/COnOffButton.h"

#include <cstring>

#include "ui/CBitmap.h"
#include "ui/VirtualKey.h"

COnOffButton::COnOffButton(const CRect& viewSize, CControlListener* controlListener, std::int32_t controlTag,
                           CBitmap* backgroundBitmap, std::int32_t buttonStyle)
    : CControl(viewSize, controlListener, controlTag, backgroundBitmap), style(buttonStyle) {
    setWantsFocus(true);
}

void COnOffButton::draw(CDrawContext* context) {
    if (background) {
        // The bitmap stacks two halves; vmax selects the lower one.
        const CCoord offsetY = value == vmax ? background->getHeight() / 2 : 0;
        background->draw(context, size, CPoint(0, offsetY));
    }
    setDirty(false);
}

CMouseEventResult COnOffButton::onMouseDown(CPoint& /*where*/, const CButtonState& buttons) {
    if (!buttons.has(kLButton)) return kMouseEventNotHandled;
    beginEdit();
    return kMouseEventHandled;
}

CMouseEventResult COnOffButton::onMouseUp(CPoint& where, const CButtonState& /*buttons*/) {
    if (isEditing() && size.pointInsideInclusive(where)) {
        value = value == vmax ? vmin : vmax;
        invalid();
        valueChanged();
    }
    endEdit();
    return kMouseEventHandled;
}

std::int32_t COnOffButton::onKeyDown(VstKeyCode& keyCode) {
    // Each accepted key toggles once and opens and closes its own edit; -1 leaves other keys to
    // the parents.
    if (keyCode.virt != VKEY_RETURN || keyCode.modifier != 0) return -1;
    value = value == vmax ? vmin : vmax;
    invalid();
    beginEdit();
    valueChanged();
    endEdit();
    return 1;
}

bool COnOffButton::isTypeOf(const char* className) const {
    return std::strcmp(className, "COnOffButton") == 0 || CControl::isTypeOf(className);
}
