// The front panel: a warm charcoal plate with cream print. A top strip carries the name,
// the display and the play-mode buttons; below it two rows of framed, titled sections hold
// the controls, each with its name and scale (PanelPrint.cpp).
#include "Artwork.h"
#include "Palette.h"
#include "PanelLayout.h"
#include "PanelPrint.h"

#include <cmath>

namespace artwork {
namespace {

constexpr int kPanelWidth = 990;
constexpr int kPanelHeight = 430;
constexpr double kTopStripBottom = 51.0;

const TextStyle kTitleStyle{9.5, Weight::Bold, palette::panelPrint, 1.6};
const TextStyle kSmallPrint{6.5, Weight::Bold, palette::panelPrintDim, 0.8};

void drawPlate(cairo_t* cr) {
    setVerticalGradient(cr, 0.0, kPanelHeight, palette::panelTop, palette::panelBottom);
    cairo_paint(cr);
    // Fine horizontal grain, as on brushed and painted metal; a fixed sequence, not random.
    unsigned seed = 12345u;
    for (int y = 0; y < kPanelHeight; ++y) {
        seed = seed * 1103515245u + 12345u;
        const double strength = ((seed >> 16) & 0xFF) / 255.0;
        setColour(cr, (y % 2 == 0) ? rgb(0xFFFFFF, 0.012 * strength) : rgb(0x000000, 0.03 * strength));
        cairo_rectangle(cr, 0.0, y, kPanelWidth, 1.0);
        cairo_fill(cr);
    }
    // The top strip is a separate, slightly darker plate.
    setColour(cr, rgb(0x000000, 0.18));
    cairo_rectangle(cr, 0.0, 0.0, kPanelWidth, kTopStripBottom);
    cairo_fill(cr);
    setColour(cr, rgb(0x000000, 0.55));
    cairo_rectangle(cr, 0.0, kTopStripBottom, kPanelWidth, 1.0);
    cairo_fill(cr);
    setColour(cr, rgb(0xFFFFFF, 0.10));
    cairo_rectangle(cr, 0.0, kTopStripBottom + 1.0, kPanelWidth, 1.0);
    cairo_fill(cr);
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

// Frames hug their controls' columns; where two sections' columns touch, the frames share
// one line between the handle caps.
constexpr double kUpperTop = 56.0, kUpperBottom = 222.0;
constexpr double kLowerTop = 230.0, kLowerBottom = 424.0;
constexpr SectionFrame kSections[] = {
    {"LFO", 8.0, 152.0, kUpperTop, kUpperBottom, palette::accentLfo},
    {"DCO", 156.0, 442.0, kUpperTop, kUpperBottom, palette::accentDco},
    {"VCF", 462.0, 785.0, kUpperTop, kUpperBottom, palette::accentVcf},
    {"VCA", 811.0, 982.0, kUpperTop, kUpperBottom, palette::accentVca},
    {"WHEELS", 8.0, 150.0, kLowerTop, kLowerBottom, palette::accentPerformance},
    {"DCO MOD", 150.0, 310.0, kLowerTop, kLowerBottom, palette::accentDco},
    {"BEND · PORTA", 310.0, 394.0, kLowerTop, kLowerBottom, palette::accentPerformance},
    {"ENV", 402.0, 726.0, kLowerTop, kLowerBottom, palette::accentEnv},
    {"CHORUS", 734.0, 792.0, kLowerTop, kLowerBottom, palette::accentPerformance},
    {"MASTER", 792.0, 926.0, kLowerTop, kLowerBottom, palette::accentVca},
};

void drawSectionFrame(cairo_t* cr, const SectionFrame& s) {
    const double width = s.right - s.left;
    const double height = s.bottom - s.top;
    // A faintly darker field inside the frame sets the section off from the plate.
    setColour(cr, rgb(0x000000, 0.10));
    roundedRectangle(cr, s.left, s.top, width, height, 4.0);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.0);
    setColour(cr, rgb(0x000000, 0.45));
    roundedRectangle(cr, s.left + 1.5, s.top + 1.5, width - 1.0, height - 1.0, 4.0);
    cairo_stroke(cr);
    setColour(cr, palette::frameLine);
    roundedRectangle(cr, s.left + 0.5, s.top + 0.5, width - 1.0, height - 1.0, 4.0);
    cairo_stroke(cr);
    // Title over an accent rule across the section.
    setColour(cr, s.accent);
    cairo_rectangle(cr, s.left + 4.0, s.top + 16.0, width - 8.0, 2.0);
    cairo_fill(cr);
    drawText(cr, s.title, (s.left + s.right) / 2.0, s.top + 12.5, Align::Centre, kTitleStyle, width - 8.0);
}

void drawDisplayWindow(cairo_t* cr) {
    // The status texts lie at 314..515 x 16..41; the window frames them, left of the rocker.
    const double left = 304.0, top = 10.0, right = 514.0, bottom = 46.0;
    setColour(cr, rgb(0xFFFFFF, 0.10));
    roundedRectangle(cr, left - 0.5, top - 0.5, right - left + 1.5, bottom - top + 1.5, 3.5);
    cairo_fill(cr);
    setColour(cr, rgb(0x0A0A09));
    roundedRectangle(cr, left - 0.5, top - 0.5, right - left + 0.5, bottom - top + 0.5, 3.5);
    cairo_fill(cr);
    setVerticalGradient(cr, top + 2.0, bottom - 2.0, palette::lcdShade, palette::lcdLight);
    cairo_rectangle(cr, left + 2.0, top + 2.0, right - left - 4.0, bottom - top - 4.0);
    cairo_fill(cr);
    // Shadow where the bezel overhangs the glass, and a faint reflection low on the glass.
    setVerticalGradient(cr, top + 2.0, top + 7.0, rgb(0x000000, 0.28), rgb(0x000000, 0.0));
    cairo_rectangle(cr, left + 2.0, top + 2.0, right - left - 4.0, 5.0);
    cairo_fill(cr);
    setColour(cr, rgb(0xFFFFFF, 0.12));
    cairo_rectangle(cr, left + 2.0, bottom - 4.0, right - left - 4.0, 2.0);
    cairo_fill(cr);
}

// Five accent colours side by side: the panel's signature stripe.
void drawStripe(cairo_t* cr, double left, double top, double width, double height) {
    const Colour colours[] = {palette::accentLfo, palette::accentDco, palette::accentVcf, palette::accentEnv,
                              palette::accentVca};
    const double bar = width / 5.0;
    for (int i = 0; i < 5; ++i) {
        setColour(cr, colours[i]);
        cairo_rectangle(cr, left + i * bar, top, bar, height);
        cairo_fill(cr);
    }
}

void drawNameAndMaker(cairo_t* cr) {
    const TextStyle logo{27.0, Weight::Bold, palette::panelPrint, 0.6};
    drawText(cr, "Velmora", 70.0, 35.0, Align::Left, logo);
    drawStripe(cr, 72.0, 40.0, 100.0, 3.0);
    drawText(cr, "16-VOICE", 186.0, 22.0, Align::Left, kSmallPrint);
    drawText(cr, "POLYPHONIC", 186.0, 32.0, Align::Left, kSmallPrint);
    drawText(cr, "SYNTHESIZER", 186.0, 42.0, Align::Left, kSmallPrint);

    const TextStyle maker{9.0, Weight::Bold, palette::panelPrint, 3.0};
    drawText(cr, "ORLENWICK", 887.0, 30.0, Align::Centre, maker);
    drawStripe(cr, 837.0, 36.0, 100.0, 2.0);
}

// The LFO is a triangle; a small picture of one fills the corner left of its sliders.
void drawLfoWave(cairo_t* cr) {
    const double left = 18.0, right = 56.0, middle = 150.0, swing = 9.0;
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, palette::accentLfo);
    cairo_move_to(cr, left, middle);
    const double quarter = (right - left) / 4.0;
    cairo_line_to(cr, left + quarter, middle - swing);
    cairo_line_to(cr, left + 3.0 * quarter, middle + swing);
    cairo_line_to(cr, right, middle);
    cairo_stroke(cr);
    drawText(cr, "TRIANGLE", (left + right) / 2.0, middle + 22.0, Align::Centre, kSmallPrint);
}

// Up and down arrows left of the bender: pushing the wheel up bends the pitch up.
void drawBendMarks(cairo_t* cr) {
    const double x = 52.0;
    setColour(cr, palette::panelPrintDim);
    cairo_move_to(cr, x, 290.0);
    cairo_line_to(cr, x + 4.0, 296.0);
    cairo_line_to(cr, x - 4.0, 296.0);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_move_to(cr, x, 388.0);
    cairo_line_to(cr, x + 4.0, 382.0);
    cairo_line_to(cr, x - 4.0, 382.0);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The centre, where the bender rests.
    setColour(cr, palette::panelPrint);
    cairo_move_to(cr, 63.0, 338.0);
    cairo_line_to(cr, 58.0, 334.5);
    cairo_line_to(cr, 58.0, 341.5);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A name plate in the corner right of the master knob, the name set upright.
void drawNamePlate(cairo_t* cr) {
    const double left = 932.0, top = kLowerTop, width = 50.0, height = kLowerBottom - kLowerTop;
    setColour(cr, rgb(0x000000, 0.25));
    roundedRectangle(cr, left, top, width, height, 4.0);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.0);
    setColour(cr, palette::frameLine);
    roundedRectangle(cr, left + 0.5, top + 0.5, width - 1.0, height - 1.0, 4.0);
    cairo_stroke(cr);
    drawStripe(cr, left + 6.0, top + 8.0, width - 12.0, 3.0);
    drawStripe(cr, left + 6.0, top + height - 11.0, width - 12.0, 3.0);
    cairo_save(cr);
    cairo_translate(cr, left + width / 2.0 + 8.0, top + height / 2.0);
    cairo_rotate(cr, -M_PI / 2.0);
    drawText(cr, "Velmora", 0.0, 0.0, Align::Centre, TextStyle{24.0, Weight::Bold, palette::panelPrint, 1.5});
    cairo_restore(cr);
}

} // namespace

void drawBackground(cairo_t* cr) {
    drawPlate(cr);
    for (const SectionFrame& section : kSections) drawSectionFrame(cr, section);
    drawDisplayWindow(cr);
    drawNameAndMaker(cr);
    drawLfoWave(cr);
    drawBendMarks(cr);
    drawNamePlate(cr);
    for (const PanelControl& control : panelControls()) drawControlPrint(cr, control);
}

} // namespace artwork
