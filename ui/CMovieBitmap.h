// A picture chosen from a vertical strip by the value (nearest picture); display only.
#pragma once

#include "ui/CControl.h"

class CMovieBitmap : public CControl {
public:
    CMovieBitmap(const CRect& size, CControlListener* listener, std::int32_t tag, CBitmap* backgroundBitmap,
                 const CPoint& offset = CPoint(0, 0));

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* className) const override;

    int getNumSubPixmaps() const { return subPixmaps; }
    // Index of the picture shown for the current value.
    int pictureIndex() const;

private:
    CPoint offset;
    CCoord heightOfOneImage;
    int subPixmaps;
};
