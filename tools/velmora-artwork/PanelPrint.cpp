/*
 * Paints the fixed panel print for each control onto the background: `drawControlPrint` picks a
 * painter by the control's kind, and each painter places its text and marks relative to the
 * control's x, y and the view size from `viewSizeOf`. Slider slots and scale marks are placed with
 * `sliderIndexY`, so every mark sits on the row where the handle's index line lands. Knobs get
 * eleven ticks on a 270° arc, numbered fully only when the view is wider than 100 px. Rockers and
 * push buttons get no print. Every painter sets its own colour and line width before drawing.
 */
#include "PanelPrint.h"

#include "Canvas.h"
#include "ImageCatalogue.h"
#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace artwork {
namespace {

const TextStyle kLabelStyle{7.5, Weight::Bold, palette::panelPrint, 0.3};
const TextStyle kScaleStyle{6.5, Weight::Bold, palette::panelPrintDim, 0.0};

// Half the width of a slider cap (SliderHandleArt.cpp), plus a pixel of air.
constexpr double kCapClearance = 12.5;

// Three stacked fills, each covering the one before: a faint white rectangle one pixel wider and
// taller than the edge shows as a lit lip on the right and bottom, then the edge, then the dark
// channel from cx - 2 to cx + 2.
void drawSlot(cairo_t* cr, double cx, double top, double bottom) {
    setColour(cr, rgb(0xFFFFFF, 0.10));
    roundedRectangle(cr, cx - 3.0, top - 1.0, 7.0, bottom - top + 3.0, 3.0);
    cairo_fill(cr);
    setColour(cr, palette::slotEdge);
    roundedRectangle(cr, cx - 3.0, top - 1.0, 6.0, bottom - top + 2.0, 3.0);
    cairo_fill(cr);
    setColour(cr, palette::slotDark);
    roundedRectangle(cr, cx - 2.0, top, 4.0, bottom - top, 2.0);
    cairo_fill(cr);
}

// The text printed at mark i of a slider scale; continuous sliders number every second mark.
std::string scaleText(const PanelControl& slider, int mark) {
    // Stepped sliders index their position names directly, so mark must be below positions.size().
    // Continuous sliders return "0", "2", ... "10" for even marks and an empty string for odd
    // ones, which the caller skips.
    if (!slider.positions.empty()) return std::string(slider.positions[std::size_t(mark)]);
    return mark % 2 == 0 ? std::to_string(mark) : std::string();
}

// One or two lines above the slot, the last line's baseline at baselineY.
void drawSliderLabel(cairo_t* cr, std::string_view label, double cx, double baselineY, double maxWidth) {
    const std::size_t lineBreak = label.find('\n');
    if (lineBreak == std::string_view::npos) {
        drawText(cr, label, cx, baselineY, Align::Centre, kLabelStyle, maxWidth);
        return;
    }
    // Only the first line break splits the label. The first line's baseline sits 8.5 px above the
    // second line's.
    drawText(cr, label.substr(0, lineBreak), cx, baselineY - 8.5, Align::Centre, kLabelStyle, maxWidth);
    drawText(cr, label.substr(lineBreak + 1), cx, baselineY, Align::Centre, kLabelStyle, maxWidth);
}

void drawSliderPrint(cairo_t* cr, const PanelControl& slider) {
    const ViewSize view = viewSizeOf(slider);
    const double cx = slider.x + view.width / 2.0;
    // The slot runs from the index line at full value to the one at zero, 3 px past each end.
    drawSlot(cr, cx, sliderIndexY(slider, 1.0f) - 3.0, sliderIndexY(slider, 0.0f) + 3.0);

    const bool stepped = !slider.positions.empty();
    const bool namesRight = slider.legend.side == SliderLegend::Side::Right;
    // Ticks go on the side opposite the names, so names on the right put ticks to the left.
    const double tickDirection = namesRight ? -1.0 : 1.0;
    const int marks = stepped ? int(slider.positions.size()) : 11;
    cairo_set_line_width(cr, 1.0);
    for (int i = 0; i < marks; ++i) {
        // Mark i stands for the value i / (marks - 1), so mark 0 is at the bottom. Flooring and
        // adding 0.5 centres the 1 px stroke on a pixel row.
        const double y = std::floor(sliderIndexY(slider, float(i) / float(marks - 1))) + 0.5;
        if (slider.legend.ticks) {
            // On a continuous scale marks 0, 5 and 10 are major; every mark is major on a stepped
            // one. Major ticks run from 13 to 18 px off the centre, minor ones to 16, always
            // outside the cap.
            const bool major = stepped || i % 5 == 0;
            setColour(cr, palette::panelPrintDim);
            cairo_move_to(cr, cx + tickDirection * (kCapClearance + 0.5), y);
            cairo_line_to(cr, cx + tickDirection * (kCapClearance + (major ? 5.5 : 3.5)), y);
            cairo_stroke(cr);
        }
        const std::string text = scaleText(slider, i);
        if (text.empty()) continue;
        if (namesRight) {
            // The baseline is 2.5 px below the mark so the text centres on it. Text starts at the
            // cap's edge and is limited to the legend width.
            drawText(cr, text, cx + kCapClearance, y + 2.5, Align::Left, kScaleStyle, slider.legend.width);
        } else {
            drawText(cr, text, cx - kCapClearance, y + 2.5, Align::Right, kScaleStyle, slider.legend.width);
        }
    }
    // The label's last baseline is 5 px above the view's top, kept one pixel narrower than the
    // view.
    drawSliderLabel(cr, slider.label, cx, slider.y - 5.0, view.width - 1.0);
}

// Ticks around a knob at 0, 1, ..., 10, on the panel between the knob and its view's edge.
void drawKnobPrint(cairo_t* cr, const PanelControl& knob) {
    const ViewSize view = viewSizeOf(knob);
    const ArtImage* image = findArtImage(knob.image);
    const int pictureHeight = image != nullptr ? image->pictureHeight : 0;
    // A view wider than 100 px is drawn as the master knob, with a fixed 48 px inner radius,
    // longer and thicker ticks, and every number.
    const bool large = view.width > 100.0;
    const double cx = knob.x + view.width / 2.0;
    // The centre comes from the picture height, not the view height. If the image is not found the
    // height is 0 and the centre lies on knob.y.
    const double cy = knob.y + pictureHeight / 2.0;
    const double inner = large ? 48.0 : std::min(view.width, double(pictureHeight)) / 2.0 - 5.0;
    const double outer = inner + (large ? 5.0 : 2.5);
    for (int i = 0; i <= 10; ++i) {
        // In cairo's downward y, 0.75π points down-left. The sweep runs 1.5π clockwise, so i = 5
        // gives 1.5π, straight up, and i = 10 gives 2.25π, down-right.
        const double a = 0.75 * M_PI + i / 10.0 * 1.5 * M_PI;
        const bool major = i % 5 == 0;
        const double end = outer + (major ? 1.5 : 0.0);
        cairo_set_line_width(cr, large ? (major ? 2.0 : 1.5) : 1.0);
        setColour(cr, major ? palette::panelPrint : palette::panelPrintDim);
        cairo_move_to(cr, cx + std::cos(a) * inner, cy + std::sin(a) * inner);
        cairo_line_to(cr, cx + std::cos(a) * end, cy + std::sin(a) * end);
        cairo_stroke(cr);
        // Every number round the master knob; only the two ends round the small ones.
        if (large) {
            const double r = outer + 8.0;
            const TextStyle numbers{8.5, Weight::Bold, major ? palette::panelPrint : palette::panelPrintDim, 0.0};
            drawText(cr, std::to_string(i), cx + std::cos(a) * r, cy + std::sin(a) * r + 3.0, Align::Centre,
                     numbers);
        } else if (i == 0 || i == 10) {
            const double r = outer + 4.5;
            const TextStyle ends{5.5, Weight::Bold, palette::panelPrintDim, 0.0};
            drawText(cr, std::to_string(i), cx + std::cos(a) * r, cy + std::sin(a) * r + 4.5, Align::Centre, ends);
        }
    }

    const double bottom = knob.y + view.height;
    switch (knob.labelPlace) {
    // A side label sits on the knob's vertical centre, 3 px outside the view.
    case LabelPlace::Left: drawText(cr, knob.label, knob.x - 3.0, cy + 3.0, Align::Right, kLabelStyle); break;
    case LabelPlace::Right:
        drawText(cr, knob.label, knob.x + view.width + 3.0, cy + 3.0, Align::Left, kLabelStyle);
        break;
    case LabelPlace::Default:
        drawText(cr, knob.label, cx, bottom + (large ? 12.0 : 9.0), Align::Centre, kLabelStyle);
        break;
    }
}

void drawButtonPrint(cairo_t* cr, const PanelControl& button) {
    const ViewSize view = viewSizeOf(button);
    // The baseline is 3 px above the button, with 3 px of extra width allowed on each side.
    drawText(cr, button.label, button.x + view.width / 2.0, button.y - 3.0, Align::Centre, kLabelStyle,
             view.width + 6.0);
}

void drawWheelPrint(cairo_t* cr, const PanelControl& wheel) {
    const ViewSize view = viewSizeOf(wheel);
    drawText(cr, wheel.label, wheel.x + view.width / 2.0, wheel.y + view.height + 11.0, Align::Centre,
             kLabelStyle);
}

void drawLedPrint(cairo_t* cr, const PanelControl& led) {
    const ViewSize view = viewSizeOf(led);
    // The text starts 2 px right of the LED, its baseline 3 px below the LED's middle.
    drawText(cr, led.label, led.x + view.width + 2.0, led.y + view.height / 2.0 + 3.0, Align::Left,
             kLabelStyle);
}

} // namespace

void drawControlPrint(cairo_t* cr, const PanelControl& control) {
    switch (control.kind) {
    case ControlKind::Slider: drawSliderPrint(cr, control); break;
    case ControlKind::Knob: drawKnobPrint(cr, control); break;
    case ControlKind::Button: drawButtonPrint(cr, control); break;
    case ControlKind::Wheel: drawWheelPrint(cr, control); break;
    case ControlKind::Led: drawLedPrint(cr, control); break;
    case ControlKind::Rocker:
    case ControlKind::PushButton: break;  // their glyphs say what they do
    }
}

} // namespace artwork
