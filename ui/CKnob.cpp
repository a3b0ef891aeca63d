/*
 * Turns mouse drags, wheel steps and arrow keys into knob values. A left press either restores
 * defaultValue at once or records the drag start, a pixel-to-value coefficient and the kind of
 * drag. The drag is linear in the frame's linear knob mode and circular otherwise, and Alt swaps
 * the two. Each move then goes to moveLinear, which scales the pointer's distance from the start,
 * or to moveCircular, which maps the angle around the centre through valueFromPoint; the release
 * only closes the edit.
 */
#include "ui/CKnob.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "ui/CBitmap.h"
#include "ui/CFrame.h"

namespace {

// The usable arc spans 270 degrees centred on straight up; the bottom 90 degrees are a dead zone.
constexpr double kStartAngle = 3.0 * std::numbers::pi / 4.0;
constexpr double kRangeAngle = 3.0 * std::numbers::pi / 2.0;

}  // namespace

CKnob::CKnob(const CRect& viewSize, CControlListener* controlListener, std::int32_t controlTag,
             CBitmap* backgroundBitmap, CBitmap* handleBitmap, const CPoint& bitmapOffset)
    : CControl(viewSize, controlListener, controlTag, backgroundBitmap), handle(handleBitmap), offset(bitmapOffset) {
    if (handle) handle->remember();
    setWantsFocus(true);
}

CKnob::~CKnob() {
    if (handle) handle->forget();
}

void CKnob::draw(CDrawContext* context) {
    if (background) background->draw(context, size, offset);
    setDirty(false);
}

float CKnob::rangeFor(const CButtonState& buttons) {
    // 200 pixels cover the range, or 300 with Shift: a range of 1 gives 0.005 per pixel, or about
    // 0.0033.
    return static_cast<float>(buttons.has(kShift) ? kLinearRange * kZoomFactor : kLinearRange);
}

CMouseEventResult CKnob::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    beginEdit();
    if (isDefaultValueClick(buttons)) {
        if (value != defaultValue) {
            beginEdit();
            setValue(defaultValue);
            valueChanged();
            endEdit();
        }
        // This result asks for no moved or up events, so the edit opened above is closed here.
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    drag.firstPoint = where;
    drag.lastPoint = where;
    drag.entryValue = value;
    drag.previousValue = value;
    drag.coefficient = getRange() / rangeFor(buttons);
    drag.entryState = buttons;
    const bool alt = buttons.has(kAlt);
    drag.linear = parentFrame && parentFrame->getKnobMode() == kLinearMode ? !alt : alt;
    // lastPoint equals where, so this call returns at once; the value first changes on a real
    // move.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CKnob::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!isEditing()) return kMouseEventNotHandled;
    if (where == drag.lastPoint) return kMouseEventHandled;
    drag.lastPoint = where;
    if (drag.linear)
        moveLinear(where, buttons);
    else
        moveCircular(where);
    if (value != oldValue) valueChanged();
    if (isDirty()) invalid();
    return kMouseEventHandled;
}

void CKnob::moveLinear(const CPoint& where, const CButtonState& buttons) {
    const auto distance = static_cast<float>((drag.firstPoint.y - where.y) + (where.x - drag.firstPoint.x));
    if (buttons != drag.entryState) {
        // Rebase on the current position so pressing or releasing Shift keeps the value still.
        const float newCoefficient = getRange() / rangeFor(buttons);
        // With coefficient 0.005 and distance 60 the value is entry + 0.3; Shift lowers the
        // coefficient to about 0.0033, entry grows by 0.1, and the value stays entry + 0.3.
        drag.entryValue += distance * (drag.coefficient - newCoefficient);
        drag.coefficient = newCoefficient;
        drag.entryState = buttons;
    }
    setValue(drag.entryValue + distance * drag.coefficient);
}

void CKnob::moveCircular(const CPoint& where) {
    float raw = valueFromPoint(where);
    // A jump across the dead zone at the bottom sticks to the end being approached.
    if (std::fabs(raw - drag.previousValue) > 0.5f) raw = drag.previousValue > 0.5f ? 1.0f : 0.0f;
    drag.previousValue = raw;
    setValue(vmin + raw * getRange());
}

float CKnob::valueFromPoint(const CPoint& where) const {
    const double halfWidth = size.getWidth() / 2.0;
    const double halfHeight = size.getHeight() / 2.0;
    if (halfWidth <= 0 || halfHeight <= 0) return getValueNormalized();
    const double dx = (where.x - size.left - halfWidth) / halfWidth;
    const double dy = (where.y - size.top - halfHeight) / halfHeight;
    // After the shift, up maps to 0.5, right to about 0.83 and left to about 0.17, while straight
    // down lands on an angle of -π, which returns 0.
    double angle = std::atan2(dy, dx) - 3.0 * std::numbers::pi / 2.0;
    while (angle < -std::numbers::pi) angle += 2.0 * std::numbers::pi;
    while (angle >= std::numbers::pi) angle -= 2.0 * std::numbers::pi;
    if (angle > kStartAngle) return 1.0f;
    if (angle < -kStartAngle) return 0.0f;
    return static_cast<float>(0.5 + angle / kRangeAngle);
}

CMouseEventResult CKnob::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/) {
    endEdit();
    return kMouseEventHandled;
}

bool CKnob::onWheel(const CPoint& /*where*/, const float& distance, const CButtonState& buttons) {
    stepValue(distance, buttons.has(kShift));
    return true;
}

std::int32_t CKnob::onKeyDown(VstKeyCode& keyCode) { return stepByArrowKey(keyCode); }

bool CKnob::isTypeOf(const char* className) const {
    return std::strcmp(className, "CKnob") == 0 || CControl::isTypeOf(className);
}
