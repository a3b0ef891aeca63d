// A knob drawn from a vertical strip of pictures, one per step of the value. The picture
// height is the view height, which may be fractional; the strip is cut at whole pixels.
#pragma once

#include "ui/CKnob.h"

class CAnimKnob : public CKnob {
public:
    CAnimKnob(const CRect& size, CControlListener* listener, std::int32_t tag, CBitmap* backgroundBitmap,
              const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* className) const override;

    void setInverseBitmap(bool state) { inverseBitmap = state; }
    bool getInverseBitmap() const { return inverseBitmap; }
    int getNumSubPixmaps() const { return subPixmaps; }
    CCoord getHeightOfOneImage() const { return heightOfOneImage; }
    // The vertical source offset of the picture shown for the current value.
    CCoord pictureOffset() const;

private:
    CCoord heightOfOneImage;
    int subPixmaps;
    bool inverseBitmap = false;
};
