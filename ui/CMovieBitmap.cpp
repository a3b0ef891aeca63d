/*
 * Draws one picture from a vertical strip, picking it by rounding the normalized value over the
 * pictures that fit in the bitmap.
 */
#include "ui/CMovieBitmap.h"

#include <cstring>

#include "ui/CBitmap.h"

CMovieBitmap::CMovieBitmap(const CRect& viewSize, CControlListener* controlListener, std::int32_t controlTag,
                           CBitmap* backgroundBitmap, const CPoint& bitmapOffset)
    : CControl(viewSize, controlListener, controlTag, backgroundBitmap),
      offset(bitmapOffset),
      heightOfOneImage(viewSize.getHeight()),
      subPixmaps(backgroundBitmap && heightOfOneImage > 0
                     ? static_cast<int>(backgroundBitmap->getHeight() / heightOfOneImage)
                     : 0) {}

int CMovieBitmap::pictureIndex() const {
    if (subPixmaps <= 0) return 0;
    // With 8 pictures a normalized value of 0.5 gives 0.5 × 7 + 0.5 = 4.
    return static_cast<int>(getValueNormalized() * static_cast<float>(subPixmaps - 1) + 0.5f);
}

void CMovieBitmap::draw(CDrawContext* context) {
    if (background)
        background->draw(context, size, CPoint(offset.x, offset.y + pictureIndex() * heightOfOneImage));
    setDirty(false);
}

bool CMovieBitmap::isTypeOf(const char* className) const {
    return std::strcmp(className, "CMovieBitmap") == 0 || CControl::isTypeOf(className);
}
