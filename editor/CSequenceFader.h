// A knob that jumps to the clicked height before dragging on from there: the top 15 pixels
// and the bottom edge mark the ends. No row of the panel uses it; it completes the layout's
// set of control kinds. UI thread.
#pragma once

#include "ui/CAnimKnob.h"

class CSequenceFader : public CAnimKnob {
public:
    CSequenceFader(const CRect& viewSize, CControlListener* controlListener, std::int32_t controlTag, CBitmap* strip,
                   const CPoint& stripOffset = CPoint(0, 0));

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    bool isTypeOf(const char* className) const override;

    // The value a press at height `y` (parent coordinates) jumps to. Not clamped: a press in
    // the top 15 pixels gives more than 1, and setValue clamps it.
    double valueAtHeight(CCoord y) const;

    // Pixels at the top of the view above the travel: a press there means the top.
    static constexpr CCoord kTopMargin = 15.0;
};
