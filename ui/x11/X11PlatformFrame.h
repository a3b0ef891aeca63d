// The X11 window of the editor: a child of the host's window on a display connection of our
// own, double-buffered with cairo, serviced from the editor's idle calls. This is the only
// header of ui/x11 that the editor includes; it names no X11 type.
#pragma once

#include <memory>

#include "ui/PlatformFrame.h"

// Creates the panel's window inside the host's window `parentWindow` (an X11 window id passed
// as a pointer, as effEditOpen passes it) and maps it. Null when no display can be opened or
// the parent window does not exist. Call on the host's editor thread; the result is used only
// from that thread.
std::unique_ptr<IPlatformFrame> createX11PlatformFrame(void* parentWindow, int width, int height);
