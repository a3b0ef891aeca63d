/*
 * Implements the platform interface without a window. paint draws each dirty rectangle of the
 * frame into a cairo RGB24 image and logs it. popupMenu records the menu's titles and position and
 * answers from a queue filled by scriptPopupChoice. pixel and writePng read the image back.
 * processEvents does nothing, so input reaches the frame only through direct calls.
 */
#include "ui/OffscreenPlatformFrame.h"

#include "ui/CFrame.h"
#include "ui/COptionMenu.h"

OffscreenPlatformFrame::OffscreenPlatformFrame(int width, int height)
    : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)) {}

OffscreenPlatformFrame::~OffscreenPlatformFrame() { cairo_surface_destroy(surface); }

void OffscreenPlatformFrame::processEvents(CFrame& /*frame*/) {}

void OffscreenPlatformFrame::paint(CFrame& frame, const std::vector<CRect>& dirty) {
    cairo_t* cairo = cairo_create(surface);
    for (const CRect& rect : dirty) {
        // Each rectangle gets its own save and restore, so a clip or transform that drawRect sets
        // for one rectangle does not carry into the next.
        cairo_save(cairo);
        frame.drawRect(cairo, rect);
        cairo_restore(cairo);
        painted.push_back(rect);
    }
    cairo_destroy(cairo);
    // Flushing makes the drawn pixels visible to pixel, which reads the image memory directly.
    cairo_surface_flush(surface);
}

int OffscreenPlatformFrame::popupMenu(COptionMenu& menu, CPoint where) {
    ++popups;
    popupPosition = where;
    popupTitles.clear();
    for (int i = 0; i < menu.getNbEntries(); ++i) {
        const CMenuItem* item = menu.getEntry(i);
        popupTitles.push_back(item->isSeparator() ? "-" : item->getTitle());
    }
    // With no scripted answer left, the pop-up counts as dismissed; the titles and position are
    // recorded either way.
    if (popupChoices.empty()) return -1;
    const int choice = popupChoices.front();
    popupChoices.pop_front();
    return choice;
}

std::uint32_t OffscreenPlatformFrame::pixel(int x, int y) const {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    // RGB24 leaves the top byte unused, so it is masked off; a stored 0xFF336699 reads as
    // 0x336699.
    return row[x] & 0x00FFFFFFu;
}

bool OffscreenPlatformFrame::writePng(const std::string& path) const {
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}
