// A rotary control. Dragging is linear in knob mode 2 (up and right raise the value; Shift
// drags finer) or circular around the centre; Alt swaps the two. Control-click restores the
// default value; the wheel and the arrow keys step it.
#pragma once

#include "ui/CControl.h"
#include "ui/ViewStyles.h"

class CKnob : public CControl {
public:
    CKnob(const CRect& size, CControlListener* listener, std::int32_t tag, CBitmap* backgroundBitmap,
          CBitmap* handleBitmap, const CPoint& offset = CPoint(0, 0));
    ~CKnob() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    std::int32_t onKeyDown(VstKeyCode& keyCode) override;
    bool isTypeOf(const char* className) const override;

    static constexpr CCoord kLinearRange = 200.0;
    static constexpr CCoord kZoomFactor = 1.5;

protected:
    // The value under `where` (parent coordinates) in circular mode, before jump clamping.
    float valueFromPoint(const CPoint& where) const;

    CBitmap* handle;
    CPoint offset;

private:
    struct Drag {
        CPoint firstPoint;
        CPoint lastPoint;
        float entryValue = 0.0f;
        float coefficient = 0.0f;
        float previousValue = 0.0f;
        CButtonState entryState;
        bool linear = true;
    };
    static float rangeFor(const CButtonState& buttons);
    void moveLinear(const CPoint& where, const CButtonState& buttons);
    void moveCircular(const CPoint& where);

    Drag drag;
};
