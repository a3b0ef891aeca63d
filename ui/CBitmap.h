// An image decoded from a PNG resource into a cairo ARGB32 surface (premultiplied alpha).
// A missing resource or a decoding failure leaves a 0 x 0 bitmap that draws nothing.
#pragma once

#include <cairo.h>

#include "ui/CBaseObject.h"
#include "ui/CDrawContext.h"

class CBitmap : public CBaseObject {
public:
    explicit CBitmap(const char* resourceName);
    // A transparent image of the given size, for pictures drawn in code.
    CBitmap(int width, int height);
    ~CBitmap() override;

    CCoord getWidth() const { return width; }
    CCoord getHeight() const { return height; }
    bool isLoaded() const { return surface != nullptr; }
    cairo_surface_t* getSurface() const { return surface; }

    // Copies the image area that starts at `offset` and has the size of `dest` to dest's
    // top-left corner, clipped to `dest`, unscaled, blended over what is there.
    void draw(CDrawContext* context, const CRect& dest, const CPoint& offset = CPoint(0, 0),
              float alpha = 1.0f);

private:
    cairo_surface_t* surface = nullptr;
    int width = 0;
    int height = 0;
};
