// A vertical slider: a handle bitmap moving over `rangeHandle` pixels from the view top.
// A click jumps the handle under the pointer; Shift drags finer from where it was.
#pragma once

#include "ui/CControl.h"
#include "ui/ViewStyles.h"

class CVerticalSlider : public CControl {
public:
    CVerticalSlider(const CRect& size, CControlListener* listener, std::int32_t tag, const CPoint& offsetHandle,
                    std::int32_t rangeHandle, CBitmap* handleBitmap, CBitmap* backgroundBitmap,
                    const CPoint& offset = CPoint(0, 0), std::int32_t style = kBottom);
    ~CVerticalSlider() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    std::int32_t onKeyDown(VstKeyCode& keyCode) override;
    bool isTypeOf(const char* className) const override;

    // The handle's top edge relative to the view top for the current value.
    CCoord handleTop() const;
    std::int32_t getStyle() const { return style; }

    static constexpr float kZoomFactor = 10.0f;

private:
    CBitmap* handle;
    CPoint offsetHandle;
    CPoint offset;
    std::int32_t style;
    CCoord handleHeight;
    CCoord travel;
    CCoord delta = 0;
    float previousValue = -1.0f;
    CButtonState entryState;
};
