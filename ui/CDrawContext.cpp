/*
 * Rounds each edge to the nearest pixel and intersects the current cairo clip with the result.
 */
#include "ui/CDrawContext.h"

#include <cmath>

void CDrawContext::clipToPixels(const CRect& rect) {
    const double left = std::round(rect.left);
    const double top = std::round(rect.top);
    const double right = std::round(rect.right);
    const double bottom = std::round(rect.bottom);
    cairo_rectangle(cairo, left, top, right - left, bottom - top);
    cairo_clip(cairo);
}
