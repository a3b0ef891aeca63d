/*
 * Places the 48 controls of the editor panel: each entry names its parameter, kind, catalogue
 * image, position, a count and label text, and some sliders add step names and a legend. The count
 * means two things: for sliders it is the track height in pixels, and for every other kind it is
 * the number of pictures the image is cut into. viewSizeOf and sliderIndexY look the image up by
 * name in the catalogue, so every image name here must match an entry there.
 */
#include "PanelLayout.h"

#include "ImageCatalogue.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace artwork {
namespace {

using K = ControlKind;

constexpr std::string_view kFourSteps[] = {"0", "1", "2", "3"};
constexpr std::string_view kSixSteps[] = {"0", "1", "2", "3", "4", "5"};
// Range 0 sounds an octave above the note, 3 two octaves below.
constexpr std::string_view kFootages[] = {"4'", "8'", "16'", "32'"};
constexpr std::string_view kDcoEnvModes[] = {"ENV", "-ENV", "DYN", "-DYN"};
// Dynamic modes scale the envelope by the key velocity.
constexpr std::string_view kVcfEnvModes[] = {"ENV", "-ENV", "DYN ENV", "DYN"};
constexpr std::string_view kVcaEnvModes[] = {"ENV", "GATE", "DYN ENV", "DYN GATE"};
constexpr std::string_view kHpfSteps[] = {"0", "1", "2", "3"};
// Thirteen positions, one per value 0..12; the empty strings leave the odd values without a
// number.
constexpr std::string_view kBendRange[] = {"0", "", "2", "", "4", "", "6", "", "8", "", "10", "", "12"};

// The declared size must equal the number of entries: a shorter list still compiles and fills the
// rest with default controls.
constexpr std::array<PanelControl, 48> kControls{{
    {"mastervolume", K::Knob, "VelmKnob5.png", 794, 273, 64, "VOLUME", {}},
    {"lforate", K::Slider, "VelmSliderHandle1.png", 69, 96, 116, "RATE", {}},
    {"lfodelay", K::Slider, "VelmSliderHandle1.png", 107, 96, 116, "DELAY", {}},
    {"dcopulse", K::Slider, "VelmSliderHandle1.png", 162, 96, 76, "PULSE", kFourSteps},
    {"dcosaw", K::Slider, "VelmSliderHandle2.png", 201, 96, 116, "SAW", kSixSteps},
    {"dcosub", K::Slider, "VelmSliderHandle2.png", 241, 96, 116, "SUB", kSixSteps},
    {"dcosublevel", K::Slider, "VelmSliderHandle2.png", 280, 96, 76, "SUB\nLEVEL", kFourSteps},
    {"dconoiselevel", K::Slider, "VelmSliderHandle2.png", 320, 96, 76, "NOISE", kFourSteps},
    {"dcopwm", K::Slider, "VelmSliderHandle2.png", 360, 96, 116, "PWM", {}},
    {"dcopwmrate", K::Slider, "VelmSliderHandle3.png", 399, 96, 116, "PWM\nRATE", {}},
    {"dcorange", K::Slider, "VelmSliderHandle1.png", 152, 277, 76, "RANGE", kFootages,
     // Its right side carries ENV MODE's names, so no ticks there.
     {SliderLegend::Side::Left, 9.0, false}},
    {"dcoenvmode", K::Slider, "VelmSliderHandle2.png", 192, 277, 76, "ENV\nMODE", kDcoEnvModes,
     {SliderLegend::Side::Left, 16.5, true}},
    {"dcoenvdepth", K::Slider, "VelmSliderHandle2.png", 232, 277, 116, "ENV", {}},
    {"dcolfo", K::Slider, "VelmSliderHandle2.png", 272, 277, 116, "LFO", {}},
    {"benderrange", K::Slider, "VelmSliderHandle2.png", 311, 277, 116, "BEND\nRANGE", kBendRange,
     // Slightly narrowed numbers keep "12" clear of the frame line left of the column.
     {SliderLegend::Side::Left, 6.5, true}},
    {"portatime", K::Slider, "VelmSliderHandle2.png", 350, 277, 116, "PORTA\nTIME", {}},
    {"vcfhpf", K::Slider, "VelmSliderHandle3.png", 467, 96, 76, "HPF", kHpfSteps},
    {"vcffreq", K::Slider, "VelmSliderHandle3.png", 505, 96, 116, "FREQ", {}},
    {"vcfreso", K::Slider, "VelmSliderHandle3.png", 544, 96, 116, "RESO", {}},
    {"vcfenvmode", K::Slider, "VelmSliderHandle4.png", 622, 96, 76, "ENV\nMODE", kVcfEnvModes,
     {SliderLegend::Side::Left, 34.0, true}},
    {"vcfenv", K::Slider, "VelmSliderHandle4.png", 662, 96, 116, "ENV", {}},
    {"vcflfo", K::Slider, "VelmSliderHandle4.png", 702, 96, 116, "LFO", {}},
    {"vcfkeyfollow", K::Slider, "VelmSliderHandle4.png", 741, 96, 116, "KEY\nFOLLOW", {}},
    {"vcalevel", K::Slider, "VelmSliderHandle5.png", 821, 96, 116, "LEVEL", {}},
    {"vcaenv", K::Slider, "VelmSliderHandle5.png", 860, 96, 76, "ENV\nMODE", kVcaEnvModes,
     {SliderLegend::Side::Right, 60.0, false}},
    {"envt1", K::Slider, "VelmSliderHandle3.png", 408, 277, 116, "T1", {}},
    {"envl1", K::Slider, "VelmSliderHandle3.png", 447, 277, 116, "L1", {}},
    {"envt2", K::Slider, "VelmSliderHandle3.png", 486, 277, 116, "T2", {}},
    {"envl2", K::Slider, "VelmSliderHandle3.png", 526, 277, 116, "L2", {}},
    {"envt3", K::Slider, "VelmSliderHandle3.png", 565, 277, 116, "T3", {}},
    {"envl3", K::Slider, "VelmSliderHandle4.png", 605, 277, 116, "L3", {}},
    {"envt4", K::Slider, "VelmSliderHandle4.png", 644, 277, 116, "T4", {}},
    {"envkeyfollow", K::Slider, "VelmSliderHandle4.png", 683, 277, 116, "KEY\nFOLLOW", {}},
    {"vcfafterdepth", K::Knob, "VelmKnob1.png", 622, 171, 127, "AFTER", {}, {}, LabelPlace::Left},
    {"vcaafterdepth", K::Knob, "VelmKnob2.png", 858, 175, 127, "AFTER", {}, {}, LabelPlace::Right},
    {"dcoafterdepth", K::Knob, "VelmKnob3.png", 165, 355, 127, "AFTER", {}},
    {"chorusrate", K::Knob, "VelmKnob4.png", 748, 328, 127, "RATE", {}},
    {"chorusenabled", K::Button, "VelmButton.png", 748, 294, 4, "ON", {}},
    {"monopoly", K::Button, "VelmButton.png", 603, 20, 4, "POLY", {}},
    {"portamode", K::Button, "VelmButton.png", 642, 20, 4, "PORTA", {}},
    {"chordmode", K::Button, "VelmButton.png", 698, 20, 4, "CHORD", {}},
    {"chordmemory", K::Button, "VelmButton.png", 747, 20, 4, "MEMORY", {}},
    {"pitchwheel", K::Wheel, "VelmPitchbend.png", 65, 270, 128, "BEND", {}},
    {"modwheel", K::Wheel, "VelmPitchbend.png", 105, 270, 128, "MOD", {}},
    {"midiled", K::Led, "VelmLed.png", 9, 16, 2, "MIDI", {}},
    {"patchstep", K::Rocker, "VelmPatchUpDown.png", 516, 9, 3, "", {}},
    {"patchopen", K::PushButton, "VelmPatchOpen.png", 538, 9, 2, "", {}},
    {"patchsave", K::PushButton, "VelmPatchSave.png", 568, 9, 2, "", {}},
}};

} // namespace

// A view of the static table that stays valid for the life of the program.
std::span<const PanelControl> panelControls() { return kControls; }

ViewSize viewSizeOf(const PanelControl& control) {
    const ArtImage* image = findArtImage(control.image);
    // An image name absent from the catalogue gives a 0 × 0 view.
    if (image == nullptr) return {0.0, 0.0};
    if (control.kind == ControlKind::Slider) return {double(image->width), double(control.count)};
    // Other views divide the image by the count. Knob 1 gives 5504 / 127 ≈ 43.3, a fraction over
    // its 43 px picture, hence the blank edge rows in knob pictures. The button gives 108 / 4 =
    // 27, the rows drawn in each half.
    return {double(image->width), double(image->height) / control.count};
}

double sliderIndexY(const PanelControl& slider, float value) {
    const ArtImage* handle = findArtImage(slider.image);
    const int handleHeight = handle != nullptr ? handle->height : 0;
    // Travel is the track length left once the handle fits: a 116 px track with a 25 px handle
    // gives 91.
    const int travel = slider.count - handleHeight;
    const float fromTop = 1.0f - value;
    // Value 1 puts the handle at the top of the travel and 0 at the bottom. The offset is floored
    // to a whole pixel, and values above 1 stop at the top. Example: 0.5 on a 116 px track with
    // the 25 px handle gives floor(45.5) = 45.
    const double top = std::max(0.0, std::floor(double(fromTop * float(travel))));
    // The result is the handle's centre: for lforate at y 96 that is 96 + 45 + 12.5 = 153.5.
    return slider.y + top + handleHeight / 2.0;
}

} // namespace artwork
