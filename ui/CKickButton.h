// A momentary button: shows pressed while held over it, reports 1 then 0 when released
// over it and only 0 otherwise. Without a bitmap it is an invisible click area.
#pragma once

#include "ui/CControl.h"

class CKickButton : public CControl {
public:
    CKickButton(const CRect& size, CControlListener* listener, std::int32_t tag, CBitmap* backgroundBitmap,
                const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    std::int32_t onKeyDown(VstKeyCode& keyCode) override;
    std::int32_t onKeyUp(VstKeyCode& keyCode) override;
    bool isTypeOf(const char* className) const override;

private:
    CPoint offset;
    CCoord heightOfOneImage;
};
