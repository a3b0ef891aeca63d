#include "Preview.h"

#include "Canvas.h"
#include "ImageCatalogue.h"
#include "PanelLayout.h"

#include <cmath>
#include <algorithm>
#include <map>
#include <memory>

namespace artwork {
namespace {

using ImageSet = std::map<std::string_view, std::unique_ptr<Canvas>>;

ImageSet drawAllImages() {
    ImageSet set;
    for (const ArtImage& image : artImages()) {
        auto canvas = std::make_unique<Canvas>(image.width, image.height);
        image.draw(canvas->context());
        set.emplace(image.name, std::move(canvas));
    }
    return set;
}

// Copies the image area at (0, offsetY) of the view's size to the view, clipped to whole
// pixels as the editor clips views of fractional height.
void blit(cairo_t* cr, const Canvas& image, double x, double y, double width, double height, double offsetY) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, width, std::floor(height));
    cairo_clip(cr);
    cairo_set_source_surface(cr, image.surface(), x, y - offsetY);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The animated knob's choice of picture offset (toolkit arithmetic, whole rows).
double knobOffset(const ArtImage& image, int count, float value, bool inverted) {
    const double h = double(image.height) / count;
    const int frames = int(image.height / h);
    const double t = h * (frames - 1);
    int y = int(std::floor((inverted ? 1.0 - value : value) * t));
    const int whole = int(std::floor(h));
    y -= y % whole;
    return y;
}

// A spread of values so the preview shows handles and pointers across their travel.
float demoValue(std::size_t row) { return float((row * 37) % 101) / 100.0f; }

void drawControl(cairo_t* cr, const PanelControl& control, const ArtImage& image, const Canvas& canvas,
                 float value) {
    const ViewSize view = viewSizeOf(control);
    switch (control.kind) {
    case ControlKind::Slider: {
        const int travel = control.count - image.height;
        const double top = std::max(0.0, std::floor(double((1.0f - value) * float(travel))));
        blit(cr, canvas, control.x, control.y + top, image.width, image.height, 0.0);
        break;
    }
    case ControlKind::Knob:
    case ControlKind::Wheel: {
        const bool inverted = control.kind == ControlKind::Wheel;
        blit(cr, canvas, control.x, control.y, view.width, view.height,
             knobOffset(image, control.count, value, inverted));
        break;
    }
    case ControlKind::Button:
        blit(cr, canvas, control.x, control.y, view.width, view.height, value >= 0.5f ? image.height / 2.0 : 0.0);
        break;
    case ControlKind::Led:
    case ControlKind::PushButton:
        blit(cr, canvas, control.x, control.y, view.width, view.height, value >= 0.5f ? view.height : 0.0);
        break;
    case ControlKind::Rocker:
        blit(cr, canvas, control.x, control.y, view.width, view.height, view.height);
        break;
    }
}

// A sample status line in the display's two colours, the light one a pixel right of and
// below the dark one, in the labels' 12 px font, left-aligned and centred vertically.
void drawSampleStatus(cairo_t* cr) {
    const TextStyle highlight{12.0, Weight::Regular, rgb(0x8DC047), 0.0};
    const TextStyle text{12.0, Weight::Regular, rgb(0x165332), 0.0};
    drawText(cr, "Init Patch", 315.0, 33.5, Align::Left, highlight);
    drawText(cr, "Init Patch", 314.0, 32.5, Align::Left, text);
}

} // namespace

bool writePreview(const std::string& path) {
    const ImageSet images = drawAllImages();
    const Canvas& background = *images.at("VelmBackground.png");
    Canvas panel(background.width(), background.height());
    cairo_t* cr = panel.context();
    cairo_set_source_surface(cr, background.surface(), 0.0, 0.0);
    cairo_paint(cr);
    std::size_t row = 0;
    for (const PanelControl& control : panelControls()) {
        const ArtImage* image = findArtImage(control.image);
        if (image != nullptr) drawControl(cr, control, *image, *images.at(image->name), demoValue(row));
        ++row;
    }
    drawSampleStatus(cr);
    return panel.writePng(path);
}

} // namespace artwork
