#pragma once
// Where the editor puts each control, as the artwork needs it: position, image and travel,
// plus what the panel prints for it (its short name and the names of its positions).
// The editor's own control table is the authority; this copy only places the print.
#include <span>
#include <string_view>

namespace artwork {

enum class ControlKind { Knob, Slider, Button, Wheel, Led, Rocker, PushButton };

// Where a slider's scale is printed. By default the numbers sit left of the slot and the
// ticks right of it, all inside the control's own column. A few switches print their
// position names into free panel space beside them instead.
struct SliderLegend {
    enum class Side { Left, Right };
    Side side = Side::Left;
    double width = 8.5;  // room for the longest name, in pixels
    bool ticks = true;   // ticks on the other side of the slot
};

// Where a control's name is printed: by default above sliders and buttons and below knobs
// and wheels; beside the control where something else is below it.
enum class LabelPlace { Default, Left, Right };

struct PanelControl {
    std::string_view key;  // parameter key, or the editor role for controls without one
    ControlKind kind;
    std::string_view image;
    int x = 0;
    int y = 0;
    int count = 0;  // frames in the image; for sliders the travel in pixels
    std::string_view label;  // a line break splits a slider's name over two lines
    // Names of a switch's positions from value 0 (handle at the bottom) upward; empty for
    // continuous controls, which get a 0..10 scale.
    std::span<const std::string_view> positions;
    SliderLegend legend{};
    LabelPlace labelPlace = LabelPlace::Default;
};

std::span<const PanelControl> panelControls();

// Pixel size of a control's view (the image's picture, or handle width by travel).
struct ViewSize {
    double width;
    double height;
};
ViewSize viewSizeOf(const PanelControl& control);

// Vertical centre of a slider handle at a normalised value, in panel pixels, computed as
// the editor places the handle (top = floor((1 - v) * travel)), so scale marks line up
// with the handle's index line at each switch position.
double sliderIndexY(const PanelControl& slider, float value);

} // namespace artwork
