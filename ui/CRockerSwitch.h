// A vertical rocker: -1 while its upper half is held, +1 for the lower half, back to 0 on
// release. A wheel notch rocks it for 200 ms, after which a timer of the frame reports 0.
#pragma once

#include <chrono>

#include "ui/CControl.h"
#include "ui/ViewStyles.h"

class CRockerSwitch : public CControl {
public:
    CRockerSwitch(const CRect& size, CControlListener* listener, std::int32_t tag, CBitmap* backgroundBitmap,
                  const CPoint& offset = CPoint(0, 0), std::int32_t style = kVertical);
    ~CRockerSwitch() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    std::int32_t onKeyDown(VstKeyCode& keyCode) override;
    std::int32_t onKeyUp(VstKeyCode& keyCode) override;
    bool isTypeOf(const char* className) const override;

    static constexpr std::chrono::milliseconds kWheelResetDelay{200};

protected:
    // Closing the window within 200 ms of a notch still ends the host's edit.
    void detachFromFrame() override;

private:
    void resetAfterWheel();
    bool reportIfDirty();

    CPoint offset;
    std::int32_t style;
    float entryValue = 0.0f;
    bool wheelResetPending = false;
};
