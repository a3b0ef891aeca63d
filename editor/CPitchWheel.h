// The pitch-bend wheel: a knob drawn from the wheel's picture strip that springs back to its
// centre when the mouse lets go, so it bends only while held. UI thread.
#pragma once

#include "ui/CAnimKnob.h"

class CPitchWheel : public CAnimKnob {
public:
    CPitchWheel(const CRect& viewSize, CControlListener* controlListener, std::int32_t controlTag, CBitmap* strip,
                const CPoint& stripOffset = CPoint(0, 0));

    // Where the wheel returns on release; the layout sets the centre, 0.5.
    void setSpringBackValue(float returnValue) { springBackValue = returnValue; }
    float getSpringBackValue() const { return springBackValue; }

    // Springs back, reports the return if it moved the wheel, and ends the drag.
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    bool isTypeOf(const char* className) const override;

private:
    float springBackValue = 0.5f;
};
