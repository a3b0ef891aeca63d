// The front panel: a warm charcoal plate with cream print. Sections are framed and titled;
// every slider has a slot over its handle's travel, a scale beside it and its name above;
// every knob has a ring of ticks; the display sits behind a pale green window.
#include "Artwork.h"
#include "ImageCatalogue.h"
#include "Palette.h"
#include "PanelLayout.h"

#include <cmath>
#include <string>

namespace artwork {
namespace {

constexpr int kPanelWidth = 990;
constexpr int kPanelHeight = 430;

const TextStyle kLabelStyle{7.5, Weight::Bold, palette::panelPrint, 0.3};
const TextStyle kScaleStyle{6.5, Weight::Bold, palette::panelPrintDim, 0.0};
const TextStyle kTitleStyle{9.5, Weight::Bold, palette::panelPrint, 1.6};

void drawPlate(cairo_t* cr) {
    setVerticalGradient(cr, 0.0, kPanelHeight, palette::panelTop, palette::panelBottom);
    cairo_paint(cr);
    // Fine horizontal grain, as on brushed and painted metal; deterministic, not random.
    unsigned seed = 12345u;
    for (int y = 0; y < kPanelHeight; ++y) {
        seed = seed * 1103515245u + 12345u;
        const double strength = ((seed >> 16) & 0xFF) / 255.0;
        setColour(cr, (y % 2 == 0) ? rgb(0xFFFFFF, 0.012 * strength) : rgb(0x000000, 0.03 * strength));
        cairo_rectangle(cr, 0.0, y, kPanelWidth, 1.0);
        cairo_fill(cr);
    }
    // Bevelled edge of the plate.
    cairo_set_line_width(cr, 1.0);
    setColour(cr, rgb(0xFFFFFF, 0.12));
    cairo_rectangle(cr, 0.5, 0.5, kPanelWidth - 1.0, kPanelHeight - 1.0);
    cairo_stroke(cr);
    setColour(cr, rgb(0x000000, 0.5));
    cairo_rectangle(cr, 1.5, 1.5, kPanelWidth - 3.0, kPanelHeight - 3.0);
    cairo_stroke(cr);
}

struct SectionFrame {
    const char* title;
    double left;
    double right;
    double top;
    double bottom;
    Colour accent;
};

// Frames hug their controls' columns; where two sections' columns touch, the frames meet
// in one shared line between the handle caps.
constexpr SectionFrame kSections[] = {
    {"LFO", 8.0, 152.0, 56.0, 222.0, palette::accentLfo},
    {"DCO", 156.0, 442.0, 56.0, 222.0, palette::accentDco},
    {"VCF", 462.0, 785.0, 56.0, 222.0, palette::accentVcf},
    {"VCA", 811.0, 982.0, 56.0, 222.0, palette::accentVca},
    {"CONTROLLERS", 8.0, 150.0, 232.0, 424.0, palette::accentPerformance},
    {"DCO MOD", 150.0, 310.0, 232.0, 424.0, palette::accentDco},
    {"BEND / PORTA", 310.0, 394.0, 232.0, 424.0, palette::accentPerformance},
    {"ENV", 402.0, 726.0, 232.0, 424.0, palette::accentEnv},
    {"CHORUS", 734.0, 792.0, 232.0, 424.0, palette::accentPerformance},
    {"MASTER", 792.0, 982.0, 232.0, 424.0, palette::accentVca},
};

void drawSectionFrame(cairo_t* cr, const SectionFrame& s) {
    cairo_set_line_width(cr, 1.0);
    setColour(cr, rgb(0x000000, 0.35));
    roundedRectangle(cr, s.left + 1.5, s.top + 1.5, s.right - s.left - 1.0, s.bottom - s.top - 1.0, 4.0);
    cairo_stroke(cr);
    setColour(cr, palette::frameLine);
    roundedRectangle(cr, s.left + 0.5, s.top + 0.5, s.right - s.left - 1.0, s.bottom - s.top - 1.0, 4.0);
    cairo_stroke(cr);
    // Title band: an accent rule under the title across the section.
    setColour(cr, s.accent);
    cairo_rectangle(cr, s.left + 4.0, s.top + 18.0, s.right - s.left - 8.0, 2.0);
    cairo_fill(cr);
    drawText(cr, s.title, (s.left + s.right) / 2.0, s.top + 14.0, Align::Centre, kTitleStyle,
             s.right - s.left - 8.0);
}

void drawSlot(cairo_t* cr, double cx, double top, double bottom) {
    setColour(cr, palette::slotEdge);
    roundedRectangle(cr, cx - 3.0, top - 1.0, 6.0, bottom - top + 2.0, 3.0);
    cairo_fill(cr);
    setColour(cr, palette::slotDark);
    roundedRectangle(cr, cx - 2.0, top, 4.0, bottom - top, 2.0);
    cairo_fill(cr);
}

void drawSliderPrint(cairo_t* cr, const PanelControl& slider) {
    const ViewSize view = viewSizeOf(slider);
    const double cx = slider.x + view.width / 2.0;
    const double topY = sliderIndexY(slider, 1.0f);
    const double bottomY = sliderIndexY(slider, 0.0f);
    drawSlot(cr, cx, topY - 3.0, bottomY + 3.0);

    cairo_set_line_width(cr, 1.0);
    setColour(cr, palette::panelPrintDim);
    const bool stepped = !slider.positions.empty();
    const int marks = stepped ? int(slider.positions.size()) : 11;
    for (int i = 0; i < marks; ++i) {
        const float value = float(i) / float(marks - 1);
        const double y = std::floor(sliderIndexY(slider, value)) + 0.5;
        const bool major = stepped || i % 5 == 0;
        setColour(cr, palette::panelPrintDim);
        cairo_move_to(cr, cx + 13.0, y);
        cairo_line_to(cr, cx + (major ? 18.0 : 16.0), y);
        cairo_stroke(cr);
        std::string number;
        if (stepped) {
            number = std::string(slider.positions[std::size_t(i)]);
        } else if (i % 2 == 0) {
            number = std::to_string(i);
        }
        if (!number.empty()) drawText(cr, number, cx - 12.5, y + 2.5, Align::Right, kScaleStyle, 7.5);
    }
    drawText(cr, slider.label, cx, slider.y - 5.0, Align::Centre, kLabelStyle, view.width - 1.0);
}

void drawKnobPrint(cairo_t* cr, const PanelControl& knob) {
    const ViewSize view = viewSizeOf(knob);
    const bool large = view.width > 100.0;
    const double cx = knob.x + view.width / 2.0;
    // Picture centre: the pictures are whole pixels tall; the view shows the first of them.
    const ArtImage* image = findArtImage(knob.image);
    const double cy = knob.y + (image != nullptr ? image->pictureHeight : 0) / 2.0;
    const double inner = large ? 48.0 : std::min(view.width, std::floor(view.height)) / 2.0 - 5.0;
    const double outer = inner + (large ? 6.0 : 3.0);
    cairo_set_line_width(cr, large ? 1.5 : 1.0);
    for (int i = 0; i <= 10; ++i) {
        const double a = 0.75 * M_PI + i / 10.0 * 1.5 * M_PI;
        const bool major = i % 5 == 0;
        setColour(cr, major ? palette::panelPrint : palette::panelPrintDim);
        cairo_move_to(cr, cx + std::cos(a) * inner, cy + std::sin(a) * inner);
        cairo_line_to(cr, cx + std::cos(a) * (outer + (major ? 1.5 : 0.0)), cy + std::sin(a) * (outer + (major ? 1.5 : 0.0)));
        cairo_stroke(cr);
        if (large) {
            const double r = outer + 7.0;
            const TextStyle numbers{8.0, Weight::Bold, palette::panelPrintDim, 0.0};
            drawText(cr, std::to_string(i), cx + std::cos(a) * r, cy + std::sin(a) * r + 3.0, Align::Centre, numbers);
        }
    }
    if (large) {
        drawText(cr, knob.label, cx, knob.y + view.height + 12.0, Align::Centre, kLabelStyle);
    }
}

void drawDisplayWindow(cairo_t* cr) {
    // Bezel, then the glass: the status labels lie at 314..515 x 16..41.
    const double left = 304.0, top = 10.0, right = 514.0, bottom = 46.0;
    setColour(cr, rgb(0x000000, 0.7));
    roundedRectangle(cr, left, top, right - left, bottom - top, 3.0);
    cairo_fill(cr);
    setVerticalGradient(cr, top + 2.0, bottom - 2.0, palette::lcdShade, palette::lcdLight);
    cairo_rectangle(cr, left + 2.0, top + 2.0, right - left - 4.0, bottom - top - 4.0);
    cairo_fill(cr);
    // Inner shadow along the top edge where the bezel overhangs the glass.
    setVerticalGradient(cr, top + 2.0, top + 6.0, rgb(0x000000, 0.25), rgb(0x000000, 0.0));
    cairo_rectangle(cr, left + 2.0, top + 2.0, right - left - 4.0, 4.0);
    cairo_fill(cr);
}

void drawTopStrip(cairo_t* cr) {
    drawText(cr, "MIDI", 40.0, 28.5, Align::Left, kLabelStyle);
    const TextStyle logo{26.0, Weight::Bold, palette::panelPrint, 1.0};
    drawText(cr, "Velmora", 90.0, 38.0, Align::Left, logo);
    const TextStyle maker{8.0, Weight::Bold, palette::panelPrintDim, 2.0};
    drawText(cr, "ORLENWICK", 930.0, 24.0, Align::Centre, maker);
    drawText(cr, "16-VOICE POLYPHONIC SYNTHESIZER", 930.0, 38.0, Align::Centre,
             TextStyle{6.5, Weight::Bold, palette::panelPrintDim, 0.6}, 100.0);
}

void drawButtonPrint(cairo_t* cr, const PanelControl& button) {
    const ViewSize view = viewSizeOf(button);
    drawText(cr, button.label, button.x + view.width / 2.0, button.y - 3.0, Align::Centre, kLabelStyle,
             view.width + 6.0);
}

void drawWheelPrint(cairo_t* cr, const PanelControl& wheel) {
    const ViewSize view = viewSizeOf(wheel);
    drawText(cr, wheel.label, wheel.x + view.width / 2.0, wheel.y + view.height + 11.0, Align::Centre, kLabelStyle);
}

void drawSmallKnobLabel(cairo_t* cr, const PanelControl& knob) {
    const ViewSize view = viewSizeOf(knob);
    drawText(cr, knob.label, knob.x + view.width / 2.0, knob.y + view.height + 9.0, Align::Centre, kLabelStyle);
}

} // namespace

void drawBackground(cairo_t* cr) {
    drawPlate(cr);
    for (const SectionFrame& section : kSections) drawSectionFrame(cr, section);
    drawDisplayWindow(cr);
    drawTopStrip(cr);
    for (const PanelControl& control : panelControls()) {
        switch (control.kind) {
        case ControlKind::Slider: drawSliderPrint(cr, control); break;
        case ControlKind::Knob:
            drawKnobPrint(cr, control);
            if (viewSizeOf(control).width < 100.0) drawSmallKnobLabel(cr, control);
            break;
        case ControlKind::Button: drawButtonPrint(cr, control); break;
        case ControlKind::Wheel: drawWheelPrint(cr, control); break;
        case ControlKind::Led:
        case ControlKind::Rocker:
        case ControlKind::PushButton: break;
        }
    }
}

} // namespace artwork
