#include "editor/CSequenceFader.h"

#include <cstring>

CSequenceFader::CSequenceFader(const CRect& viewSize, CControlListener* controlListener, std::int32_t controlTag, CBitmap* strip,
                               const CPoint& stripOffset)
    : CAnimKnob(viewSize, controlListener, controlTag, strip, stripOffset) {}

double CSequenceFader::valueAtHeight(CCoord y) const {
    const CRect& r = getViewSize();
    return 1.0 - (y - kTopMargin - r.top) / (r.bottom - r.top - kTopMargin);
}

CMouseEventResult CSequenceFader::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // The left button alone jumps; modifiers do not matter.
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    setValue(static_cast<float>(valueAtHeight(where.y)));
    beginEdit();
    if (getValue() != getOldValue()) valueChanged();
    // The knob's own press: its bracket nests inside ours and the drag starts from the jump.
    // Ours is closed here so the release's endEdit closes the whole gesture.
    const CMouseEventResult result = CKnob::onMouseDown(where, buttons);
    endEdit();
    return result;
}

bool CSequenceFader::isTypeOf(const char* className) const {
    return std::strcmp(className, "CSequenceFader") == 0 || CAnimKnob::isTypeOf(className);
}
