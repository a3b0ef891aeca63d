// Tags of the panel's views that are not parameters. Parameter controls use their parameter
// index (0..58) as tag; these come on top. The host sees them in begin/end-edit requests too.
#pragma once

#include <cstdint>

namespace editor_tag {

inline constexpr int32_t midiActivityLed = 100;
inline constexpr int32_t patchStep = 101;   // rocker: previous / next patch in the folder
inline constexpr int32_t patchOpen = 102;   // kick button: load a patch
inline constexpr int32_t patchSave = 103;   // kick button: save the patch
inline constexpr int32_t menuButton = 12346;  // invisible button over the display
inline constexpr int32_t optionMenu = 12347;

// The control array covers every tag below this; the two menu tags are kept elsewhere.
inline constexpr int32_t kControlSlots = 256;

}  // namespace editor_tag
