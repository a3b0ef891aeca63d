// What a frame needs from the window system: events in, pixels out, modal pop-ups.
// The X11 implementation lives in ui/x11/; tests use OffscreenPlatformFrame.
#pragma once

#include <vector>

#include "ui/CPoint.h"
#include "ui/CRect.h"

class CFrame;
class COptionMenu;

class IPlatformFrame {
public:
    virtual ~IPlatformFrame() = default;
    // Drain pending window-system events without blocking and hand them to the frame
    // (frame.onMouseDown/Moved/Up(where, buttons), onWheel, onKeyDown/Up, invalidRect for Expose).
    virtual void processEvents(CFrame& frame) = 0;
    // Repaint: for each rectangle the frame calls frame.drawRect(cairo_t*, rect) into the
    // back buffer; then copy those rectangles to the screen.
    virtual void paint(CFrame& frame, const std::vector<CRect>& dirty) = 0;
    // While a modal dialog runs: serve Expose from the back buffer, drop input.
    virtual void serviceWhileModal() = 0;
    // Synchronous pop-up of the menu at `where` (frame coordinates); returns the chosen
    // entry index or -1 when dismissed.
    virtual int popupMenu(COptionMenu& menu, CPoint where) = 0;
};
