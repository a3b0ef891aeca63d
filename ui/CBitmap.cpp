/*
 * Builds a cairo image surface either from PNG bytes found by findPng, read through cairo's stream
 * callback, or as a blank ARGB32 image. Any failure leaves surface null and the size 0 x 0, which
 * draw treats as nothing to paint. draw places a region of the surface at whole-pixel positions,
 * clipped to the destination and the image, with the context's global alpha applied. The surface
 * belongs to the bitmap and is destroyed with it.
 */
#include "ui/CBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "ui/ResourceLookup.h"

namespace {

// Edges within this of a whole pixel count as on it.
constexpr double kEdgeTolerance = 1e-6;

// Cursor over the resource bytes, passed to cairo as the read callback's closure; each read
// advances position.
struct PngReader {
    std::span<const unsigned char> bytes;
    std::size_t position = 0;
};

cairo_status_t readPngBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    // Written as remaining < length so position + length cannot overflow. A short read fails the
    // decode instead of reading past the end: with 100 bytes, position 96 and length 8, 4 < 8
    // gives an error.
    if (reader->bytes.size() - reader->position < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes.data() + reader->position, length);
    reader->position += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

CBitmap::CBitmap(const char* resourceName) {
    // A null name is never dereferenced. No bytes found leaves the bitmap unloaded.
    const auto bytes = findPng(resourceName ? resourceName : "");
    if (bytes.empty()) return;
    PngReader reader{bytes};
    cairo_surface_t* decoded = cairo_image_surface_create_from_png_stream(readPngBytes, &reader);
    // The failed surface is still destroyed, and the bitmap stays unloaded.
    if (cairo_surface_status(decoded) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(decoded);
        return;
    }
    surface = decoded;
    width = cairo_image_surface_get_width(surface);
    height = cairo_image_surface_get_height(surface);
}

CBitmap::CBitmap(int imageWidth, int imageHeight) {
    // A non-positive size creates no surface at all.
    if (imageWidth <= 0 || imageHeight <= 0) return;
    cairo_surface_t* created = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, imageWidth, imageHeight);
    if (cairo_surface_status(created) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(created);
        return;
    }
    surface = created;
    width = imageWidth;
    height = imageHeight;
}

CBitmap::~CBitmap() {
    if (surface) cairo_surface_destroy(surface);
}

void CBitmap::draw(CDrawContext* context, const CRect& dest, const CPoint& offset, float alpha) {
    if (surface == nullptr || dest.isEmpty()) return;
    cairo_t* cairo = context->getCairo();
    cairo_save(cairo);
    // Whole-pixel placement keeps the pictures crisp. A fractional bottom or right edge is cut
    // down, so a strip's next picture never shows a partial row; clipping to the image too
    // means an area outside it draws nothing.
    const double imageLeft = std::round(dest.left - offset.x);
    // Example: dest.top 10.4 with offset.y 30 gives imageTop round(-19.6) = -20 and top 10. A
    // bottom of 40.6 gives floor(40.600001) = 40, so row 40 is never shown.
    const double imageTop = std::round(dest.top - offset.y);
    const double left = std::round(dest.left);
    const double top = std::round(dest.top);
    context->clipToPixels(CRect(left, top, std::max(left, std::floor(dest.right + kEdgeTolerance)),
                                std::max(top, std::floor(dest.bottom + kEdgeTolerance))));
    // The second clip intersects with the first, so only pixels inside both the destination and
    // the image are painted.
    context->clipToPixels(CRect(imageLeft, imageTop, imageLeft + width, imageTop + height));
    cairo_set_source_surface(cairo, surface, imageLeft, imageTop);
    cairo_set_operator(cairo, CAIRO_OPERATOR_OVER);
    // The call's alpha multiplies the opacity inherited from the views above.
    cairo_paint_with_alpha(cairo, alpha * context->getGlobalAlpha());
    cairo_restore(cairo);
}
