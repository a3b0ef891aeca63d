/*
 * Defines the panel's constant layout table, one row per control. Each row gives a tag, a kind
 * with option bits, a top-left corner, an image name and a count. Parameter sliders come first,
 * grouped by section, then the aftertouch and chorus knobs, the on/off buttons and the two wheels.
 * The MIDI LED and the patch controls, tagged from editor_tag, come last. The short names in the
 * anonymous namespace only keep the rows readable.
 */
#include "editor/ControlLayout.h"

#include "editor/EditorTags.h"
#include "params/ParamIndex.h"

namespace {

// Kinds are turned into plain int32_t so option bits can be ORed into the same field: knob |
// inverted is 0 | 256 = 256, whose low byte still reads as animKnob.
constexpr int32_t knob = static_cast<int32_t>(ControlKind::animKnob);
constexpr int32_t onOff = static_cast<int32_t>(ControlKind::onOffButton);
constexpr int32_t pitchWheel = static_cast<int32_t>(ControlKind::pitchWheel);
constexpr int32_t movie = static_cast<int32_t>(ControlKind::movieBitmap);
constexpr int32_t kick = static_cast<int32_t>(ControlKind::kickButton);
constexpr int32_t rocker = static_cast<int32_t>(ControlKind::rockerSwitch);
constexpr int32_t slider = static_cast<int32_t>(ControlKind::verticalSlider);
constexpr int32_t inverted = ControlLayoutRow::kInvertedImage;

// Slider travel: long faders sweep 116 px, the four-position switches 76 px.
constexpr int32_t longTravel = 116;
// These values go in a slider row's count, which controlRect uses as the view height: a
// shortTravel slider on upperRow covers y 96 to 172, a longTravel one y 96 to 212.
constexpr int32_t shortTravel = 76;
// 128-picture knob strips are announced as 127 pictures: the views come out slightly taller
// than one picture, and the last picture of the strip is never shown.
constexpr int32_t knobStrip = 127;

constexpr int32_t upperRow = 96;   // top of the sliders in the LFO, DCO, VCF and VCA sections
constexpr int32_t lowerRow = 277;  // top of the sliders in the lower DCO and ENV sections

}  // namespace

// The initializer must supply kControlLayoutRows rows: with fewer, the remaining rows would be
// value-initialised (tag 0, kind animKnob, null image name), and with more the code would not
// compile. A row's count means pictures for knobs, buttons, wheels, the LED, the rocker and the
// kick buttons, but pixels of travel for sliders. Both wheels share VelmPitchbend.png with 128
// pictures and the inverted option; the pitch wheel is a pitchWheel control, while the mod wheel
// is built as a knob.
const std::array<ControlLayoutRow, kControlLayoutRows> ControlLayout = {{
    {param::volume, knob, 794, 273, "VelmKnob5.png", 64},
    {param::lforate, slider, 69, upperRow, "VelmSliderHandle1.png", longTravel},
    {param::lfodelay, slider, 107, upperRow, "VelmSliderHandle1.png", longTravel},
    {param::dcopulse, slider, 162, upperRow, "VelmSliderHandle1.png", shortTravel},
    {param::dcosaw, slider, 201, upperRow, "VelmSliderHandle2.png", longTravel},
    {param::dcosub, slider, 241, upperRow, "VelmSliderHandle2.png", longTravel},
    {param::dcosublevel, slider, 280, upperRow, "VelmSliderHandle2.png", shortTravel},
    {param::dconoiselevel, slider, 320, upperRow, "VelmSliderHandle2.png", shortTravel},
    {param::dcopwm, slider, 360, upperRow, "VelmSliderHandle2.png", longTravel},
    {param::dcopwmrate, slider, 399, upperRow, "VelmSliderHandle3.png", longTravel},
    {param::dcorange, slider, 152, lowerRow, "VelmSliderHandle1.png", shortTravel},
    {param::dcoenvmode, slider, 192, lowerRow, "VelmSliderHandle2.png", shortTravel},
    {param::dcoenvdepth, slider, 232, lowerRow, "VelmSliderHandle2.png", longTravel},
    {param::dcolfo, slider, 272, lowerRow, "VelmSliderHandle2.png", longTravel},
    {param::benderrange, slider, 311, lowerRow, "VelmSliderHandle2.png", longTravel},
    {param::portatime, slider, 350, lowerRow, "VelmSliderHandle2.png", longTravel},
    {param::vcfhpf, slider, 467, upperRow, "VelmSliderHandle3.png", shortTravel},
    {param::vcffreq, slider, 505, upperRow, "VelmSliderHandle3.png", longTravel},
    {param::vcfreso, slider, 544, upperRow, "VelmSliderHandle3.png", longTravel},
    {param::vcfenvmode, slider, 622, upperRow, "VelmSliderHandle4.png", shortTravel},
    {param::vcfenv, slider, 662, upperRow, "VelmSliderHandle4.png", longTravel},
    {param::vcflfo, slider, 702, upperRow, "VelmSliderHandle4.png", longTravel},
    {param::vcfkeyfollow, slider, 741, upperRow, "VelmSliderHandle4.png", longTravel},
    {param::vcalevel, slider, 821, upperRow, "VelmSliderHandle5.png", longTravel},
    {param::vcaenv, slider, 860, upperRow, "VelmSliderHandle5.png", shortTravel},
    {param::envt1, slider, 408, lowerRow, "VelmSliderHandle3.png", longTravel},
    {param::envl1, slider, 447, lowerRow, "VelmSliderHandle3.png", longTravel},
    {param::envt2, slider, 486, lowerRow, "VelmSliderHandle3.png", longTravel},
    {param::envl2, slider, 526, lowerRow, "VelmSliderHandle3.png", longTravel},
    {param::envt3, slider, 565, lowerRow, "VelmSliderHandle3.png", longTravel},
    {param::envl3, slider, 605, lowerRow, "VelmSliderHandle4.png", longTravel},
    {param::envt4, slider, 644, lowerRow, "VelmSliderHandle4.png", longTravel},
    {param::envkeyfollow, slider, 683, lowerRow, "VelmSliderHandle4.png", longTravel},
    {param::vcfafterdepth, knob, 622, 171, "VelmKnob1.png", knobStrip},
    {param::vcaafterdepth, knob, 858, 175, "VelmKnob2.png", knobStrip},
    {param::dcoafterdepth, knob, 165, 355, "VelmKnob3.png", knobStrip},
    {param::chorusrate, knob, 748, 328, "VelmKnob4.png", knobStrip},
    // The button image holds two pictures, each drawn in a view 27 px tall.
    {param::chorusenabled, onOff, 748, 294, "VelmButton.png", 4},
    {param::monopoly, onOff, 603, 20, "VelmButton.png", 4},
    {param::portamode, onOff, 642, 20, "VelmButton.png", 4},
    {param::chordmode, onOff, 698, 20, "VelmButton.png", 4},
    {param::chordmemory, onOff, 747, 20, "VelmButton.png", 4},
    {param::pitchWheelPosition, pitchWheel | inverted, 65, 270, "VelmPitchbend.png", 128},
    {param::modWheelPosition, knob | inverted, 105, 270, "VelmPitchbend.png", 128},
    {editor_tag::midiActivityLed, movie, 9, 16, "VelmLed.png", 2},
    {editor_tag::patchStep, rocker, 516, 9, "VelmPatchUpDown.png", 3},
    {editor_tag::patchOpen, kick, 538, 9, "VelmPatchOpen.png", 2},
    {editor_tag::patchSave, kick, 568, 9, "VelmPatchSave.png", 2},
}};
