#include "editor/CPitchWheel.h"

#include <cstring>

CPitchWheel::CPitchWheel(const CRect& viewSize, CControlListener* controlListener, std::int32_t controlTag, CBitmap* strip,
                         const CPoint& stripOffset)
    : CAnimKnob(viewSize, controlListener, controlTag, strip, stripOffset) {}

// Whatever the buttons: a release always lets the wheel go.
CMouseEventResult CPitchWheel::onMouseUp(CPoint& /*where*/, const CButtonState& /*buttons*/) {
    setValue(springBackValue);
    // The old value is the one last drawn: a click without a drag moved nothing and reports
    // nothing.
    if (getValue() != getOldValue()) valueChanged();
    if (isDirty()) invalid();
    endEdit();
    return kMouseEventHandled;
}

bool CPitchWheel::isTypeOf(const char* className) const {
    return std::strcmp(className, "CPitchWheel") == 0 || CAnimKnob::isTypeOf(className);
}
