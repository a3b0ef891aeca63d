#include "ui/CAnimKnob.h"

#include <cmath>
#include <cstring>

#include "ui/CBitmap.h"

namespace {

// A view height of image height / count may come back as count - 1e-13 when divided again.
constexpr double kCountTolerance = 1e-9;

}  // namespace

CAnimKnob::CAnimKnob(const CRect& viewSize, CControlListener* controlListener, std::int32_t controlTag,
                     CBitmap* backgroundBitmap, const CPoint& bitmapOffset)
    : CKnob(viewSize, controlListener, controlTag, backgroundBitmap, nullptr, bitmapOffset),
      heightOfOneImage(viewSize.getHeight()),
      subPixmaps(backgroundBitmap && heightOfOneImage > 0
                     ? static_cast<int>(backgroundBitmap->getHeight() / heightOfOneImage + kCountTolerance)
                     : 0) {}

CCoord CAnimKnob::pictureOffset() const {
    if (value < 0.0f || heightOfOneImage <= 0 || subPixmaps <= 0) return 0;
    const double travel = heightOfOneImage * (subPixmaps - 1);
    const double shown = inverseBitmap ? 1.0 - value : value;
    auto y = static_cast<long>(std::floor(shown * travel));
    // Snap to the start of the picture on whole pixels, as the strip is laid out.
    const auto wholeHeight = static_cast<long>(std::floor(heightOfOneImage));
    if (wholeHeight > 0) y -= y % wholeHeight;
    return static_cast<CCoord>(y);
}

void CAnimKnob::draw(CDrawContext* context) {
    if (background) background->draw(context, size, CPoint(0, pictureOffset()));
    setDirty(false);
}

bool CAnimKnob::isTypeOf(const char* className) const {
    return std::strcmp(className, "CAnimKnob") == 0 || CKnob::isTypeOf(className);
}
