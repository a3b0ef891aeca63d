// The pop-up menu as an X11 window: an override-redirect window on the root, placed at a
// point of the panel and kept on the screen, holding the pointer and keyboard grabs while a
// nested event loop waits for a choice (mouse or keys) or a dismissal (Escape, a press
// outside). Blocks the calling thread until then, as the synchronous menu of the toolkit does.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <vector>

#include "ui/x11/PopupMenuModel.h"

// Events that arrive on other windows of the connection while the menu is open (the panel's
// Expose and DestroyNotify). Return false to dismiss the menu.
using ForeignEventHandler = std::function<bool(const XEvent&)>;

// Shows `entries` with the top-left corner at (x, y) of `panel`'s coordinates. Returns the
// chosen entry's index, or -1 when dismissed or when the menu could not take the pointer.
int runX11PopupMenu(Display* display, Window panel, std::vector<PopupMenuEntry> entries, int x, int y,
                    const ForeignEventHandler& foreignEvent);
