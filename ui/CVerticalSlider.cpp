/*
 * Maps a control value to the vertical position of a handle bitmap over `travel` pixels, the
 * handle range minus the handle's height. A press opens an edit and, unless Shift is held, jumps
 * the value to the pointer through onMouseMoved; further moves update it until onMouseUp ends the
 * edit. With kBottom a value of 0 places the handle at the bottom, both when drawing through
 * handleTop and when mapping the pointer back. The slider keeps its own reference on the handle
 * bitmap.
 */
#include "ui/CVerticalSlider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/CBitmap.h"

CVerticalSlider::CVerticalSlider(const CRect& viewSize, CControlListener* controlListener, std::int32_t controlTag,
                                 const CPoint& handleOffset, std::int32_t rangeHandle, CBitmap* handleBitmap,
                                 CBitmap* backgroundBitmap, const CPoint& bitmapOffset, std::int32_t sliderStyle)
    : CControl(viewSize, controlListener, controlTag, backgroundBitmap),
      handle(handleBitmap),
      offsetHandle(handleOffset),
      offset(bitmapOffset),
      style(sliderStyle | kVertical),
      handleHeight(handleBitmap ? handleBitmap->getHeight() : 0),
      travel(rangeHandle - handleHeight) {
    if (handle) handle->remember();
    // Asking for focus makes the container focus the slider on a press, so arrow keys reach
    // onKeyDown.
    setWantsFocus(true);
}

CVerticalSlider::~CVerticalSlider() {
    if (handle) handle->forget();
}

CCoord CVerticalSlider::handleTop() const {
    float position = getValueNormalized();
    if (style & kBottom) position = 1.0f - position;
    // Rounded down to whole pixels and clamped to 0..travel; a negative travel always gives 0.
    const CCoord top = std::max<CCoord>(0, std::floor(position * travel));
    // The handle's bottom stays within the range it travels over.
    return std::min(top, std::max<CCoord>(0, travel));
}

void CVerticalSlider::draw(CDrawContext* context) {
    if (background) background->draw(context, size, offset);
    if (handle) {
        const CCoord top = size.top + offsetHandle.y + handleTop();
        const CRect handleRect(size.left + offsetHandle.x, top, size.left + offsetHandle.x + handle->getWidth(),
                               top + handleHeight);
        handle->draw(context, handleRect);
    }
    setDirty(false);
}

CMouseEventResult CVerticalSlider::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.has(kLButton)) return kMouseEventNotHandled;
    // The pointer is measured from the handle's centre at its top position: with view top 0, no
    // offset and a 20-pixel handle, delta is 9, so y 59 over 100 pixels of travel maps to 0.5.
    delta = size.top + offsetHandle.y + handleHeight / 2 - 1;
    // A default-value click is a whole edit by itself and asks for no moves or release.
    if (isDefaultValueClick(buttons)) {
        if (value != defaultValue) {
            beginEdit();
            setValue(defaultValue);
            valueChanged();
            endEdit();
        }
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    beginEdit();
    // A negative previousValue means no anchor yet, so the first move takes the current value.
    previousValue = -1.0f;
    entryState = buttons;
    // With Shift held the press does not jump, so a fine drag starts from the current value.
    if (buttons.has(kShift)) return kMouseEventHandled;
    return onMouseMoved(where, buttons);
}

CMouseEventResult CVerticalSlider::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!isEditing() || !buttons.has(kLButton)) return kMouseEventNotHandled;
    // Without travel there is nothing to map, but the press stays handled so the drag keeps its
    // capture.
    if (travel <= 0) return kMouseEventHandled;
    float normalized = 1.0f - static_cast<float>((where.y - delta) / travel);
    if (!(style & kBottom)) normalized = 1.0f - normalized;

    if (previousValue < 0.0f) previousValue = getValueNormalized();
    if (buttons.has(kShift)) {
        // If the buttons or modifiers change mid-drag, the anchor moves to the current value, so
        // the handle does not jump.
        if (buttons != entryState) {
            previousValue = getValueNormalized();
            entryState = buttons;
        }
        // Fine adjustment relative to where Shift was first seen.
        normalized = previousValue + (normalized - previousValue) / kZoomFactor;
    } else {
        // Without Shift the anchor follows the value, so pressing Shift later continues finely
        // from there.
        previousValue = getValueNormalized();
        entryState = buttons;
    }
    setValueNormalized(normalized);
    if (isDirty()) {
        valueChanged();
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CVerticalSlider::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/) {
    // Ends the edit opened in onMouseDown.
    endEdit();
    return kMouseEventHandled;
}

bool CVerticalSlider::onWheel(const CPoint& /*where*/, const float& distance, const CButtonState& buttons) {
    // Wheel and keys go through CControl's stepping helpers, Shift selecting the finer step.
    stepValue(distance, buttons.has(kShift));
    return true;
}

std::int32_t CVerticalSlider::onKeyDown(VstKeyCode& keyCode) { return stepByArrowKey(keyCode); }

bool CVerticalSlider::isTypeOf(const char* className) const {
    // Also answers to CSlider, so checks by that name accept this slider.
    return std::strcmp(className, "CVerticalSlider") == 0 || std::strcmp(className, "CSlider") == 0 ||
           CControl::isTypeOf(className);
}
