#pragma once
// The artwork is set in Liberation Sans. Fontconfig silently substitutes another family
// when it is missing, which would change every committed image; refuse instead.
namespace artwork {

// True when both weights of Liberation Sans resolve to that family; otherwise prints
// what to install and returns false.
bool panelFontInstalled();

} // namespace artwork
