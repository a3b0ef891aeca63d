// What the option menu's commands ask of the editor window around them. UI thread.
#pragma once

#include <cstdint>

class MenuCommandSurface {
public:
    virtual ~MenuCommandSurface() = default;
    // One whole status pass (the display, the mirrored controls and the menu titles).
    virtual void updateStatus() = 0;
    // Redraw the whole panel at the next idle pass.
    virtual void markFrameDirty() = 0;
    // Redraw the whole panel again after this many idle passes.
    virtual void redrawAfterPasses(int32_t passes) = 0;
    // Called about every 20 ms while a file dialog is open: keep the panel drawn.
    virtual void serviceWhileModal() = 0;
};
