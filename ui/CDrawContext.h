// The drawing target handed to views: a cairo context plus the opacity inherited from the
// views above. Views clip and translate with cairo_save/cairo_restore around their work.
#pragma once

#include <cairo.h>

#include "ui/CRect.h"

class CDrawContext {
public:
    explicit CDrawContext(cairo_t* cairoContext) : cairo(cairoContext) {}

    cairo_t* getCairo() const { return cairo; }
    float getGlobalAlpha() const { return globalAlpha; }
    void setGlobalAlpha(float alpha) { globalAlpha = alpha; }

    // Clip to `rect` on whole pixels, so views with fractional heights never show a partial
    // row of the neighbouring picture of a strip.
    void clipToPixels(const CRect& rect);

private:
    cairo_t* cairo;
    float globalAlpha = 1.0f;
};
