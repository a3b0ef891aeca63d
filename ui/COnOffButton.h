// A two-state button: the lower half of its bitmap shows "on". A click released inside the
// button toggles it; a release outside changes nothing.
#pragma once

#include "ui/CControl.h"

class COnOffButton : public CControl {
public:
    COnOffButton(const CRect& size, CControlListener* listener, std::int32_t tag, CBitmap* backgroundBitmap,
                 std::int32_t style = 0);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    std::int32_t onKeyDown(VstKeyCode& keyCode) override;
    bool isTypeOf(const char* className) const override;
    std::int32_t getStyle() const { return style; }

private:
    std::int32_t style;
};
