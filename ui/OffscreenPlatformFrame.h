// A window-less platform for tests and screenshots: paints into a cairo image surface,
// records what was painted and answers pop-up menus from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include <cairo.h>

#include "ui/PlatformFrame.h"

class OffscreenPlatformFrame : public IPlatformFrame {
public:
    OffscreenPlatformFrame(int width, int height);
    ~OffscreenPlatformFrame() override;
    OffscreenPlatformFrame(const OffscreenPlatformFrame&) = delete;
    OffscreenPlatformFrame& operator=(const OffscreenPlatformFrame&) = delete;

    void processEvents(CFrame& frame) override;
    void paint(CFrame& frame, const std::vector<CRect>& dirty) override;
    void serviceWhileModal() override { ++modalServiceCount; }
    int popupMenu(COptionMenu& menu, CPoint where) override;

    // The next pop-ups answer these indices in order (-1 dismisses); without one, dismiss.
    void scriptPopupChoice(int index) { popupChoices.push_back(index); }
    // Titles as shown by the last pop-up, separators as "-".
    const std::vector<std::string>& lastPopupTitles() const { return popupTitles; }
    CPoint lastPopupPosition() const { return popupPosition; }
    int popupCount() const { return popups; }

    // Every rectangle passed to paint, in order, since the last clear.
    const std::vector<CRect>& paintedRects() const { return painted; }
    void clearPaintedRects() { painted.clear(); }
    int modalServices() const { return modalServiceCount; }

    cairo_surface_t* getSurface() const { return surface; }
    // The pixel at (x, y) as 0x00RRGGBB.
    std::uint32_t pixel(int x, int y) const;
    bool writePng(const std::string& path) const;

private:
    cairo_surface_t* surface;
    std::vector<CRect> painted;
    std::deque<int> popupChoices;
    std::vector<std::string> popupTitles;
    CPoint popupPosition;
    int popups = 0;
    int modalServiceCount = 0;
};
