#pragma once
// A cairo image surface with its drawing context, plus the few drawing helpers every
// image family shares (colours, rounded shapes, text in the panel's typeface).
#include <cairo.h>

#include <string>
#include <string_view>

namespace artwork {

struct Colour {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;
};

// A colour from 0xRRGGBB, optionally translucent.
constexpr Colour rgb(unsigned hex, double alpha = 1.0) {
    return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, alpha};
}

// Mixes a toward b by t (0 = a, 1 = b); alpha included.
Colour mix(Colour a, Colour b, double t);

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* context() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Writes the surface as PNG; false (with a message on stderr) when it fails.
    bool writePng(const std::string& path) const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

void setColour(cairo_t* cr, Colour c);
void roundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius);
// A vertical linear gradient from top to bottom colour, set as the source.
void setVerticalGradient(cairo_t* cr, double top, double bottom, Colour topColour, Colour bottomColour);

enum class Align { Left, Centre, Right };
enum class Weight { Regular, Bold };

struct TextStyle {
    double sizePx = 9.0;
    Weight weight = Weight::Bold;
    Colour colour{1.0, 1.0, 1.0, 1.0};
    // Extra space between letters, in pixels; titles are spaced out a little.
    double tracking = 0.0;
};

// Width of the text as drawText would set it at its natural width.
double textWidth(cairo_t* cr, std::string_view text, const TextStyle& style);

// Draws one line of text in Liberation Sans with its baseline at y; x is the left edge,
// the centre or the right edge by align. When maxWidth > 0 and the text is wider, it is
// narrowed horizontally to fit rather than overflowing into its neighbour.
void drawText(cairo_t* cr, std::string_view text, double x, double baselineY, Align align,
              const TextStyle& style, double maxWidth = 0.0);

} // namespace artwork
