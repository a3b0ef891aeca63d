#pragma once
// What the panel prints for one control: its name, its scale, and for sliders the slot the
// handle runs in. Drawn onto the background under the control.
#include "PanelLayout.h"

#include <cairo.h>

namespace artwork {

void drawControlPrint(cairo_t* cr, const PanelControl& control);

} // namespace artwork
