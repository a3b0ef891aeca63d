// Turns one row of the control layout and its image into a control: the class the row's kind
// names, a view as wide as the image and as tall as one of its pictures (a slider: as tall as
// its travel), and the row's options. UI thread.
#pragma once

#include "editor/ControlLayout.h"
#include "ui/CRect.h"

class CBitmap;
class CControl;
class CControlListener;

// The view of a row whose image is `imageWidth` × `imageHeight`. Heights are not rounded: a
// strip of 5504 pixels announced as 127 pictures gives a view 43.34 pixels tall.
CRect controlRect(const ControlLayoutRow& row, CCoord imageWidth, CCoord imageHeight);

// A new control (one reference, the caller's) that holds its own reference to `image`.
CControl* createControl(const ControlLayoutRow& row, CBitmap* image, CControlListener* listener);
