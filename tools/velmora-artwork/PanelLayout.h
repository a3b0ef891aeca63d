#pragma once
// Where the editor puts each control, as the artwork needs it: position, image and travel,
// plus what the panel prints for it (its short name and the names of its positions).
// The editor's own control table is the authority; this copy only places the print.
#include <span>
#include <string_view>

namespace artwork {

enum class ControlKind { Knob, Slider, Button, Wheel, Led, Rocker, PushButton };

enum class Section { Top, Lfo, Dco, Vcf, Vca, DcoMod, BendPorta, Env, Chorus, Master, Wheels };

struct PanelControl {
    std::string_view key;  // parameter key, or the editor role for controls without one
    ControlKind kind;
    std::string_view image;
    int x = 0;
    int y = 0;
    int count = 0;  // frames in the image; for sliders the travel in pixels
    Section section;
    std::string_view label;
    // Names of a switch's positions from value 0 (handle at the bottom) upward; empty for
    // continuous controls, which get a 0..10 scale.
    std::span<const std::string_view> positions;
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
