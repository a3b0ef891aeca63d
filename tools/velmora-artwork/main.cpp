// velmora-artwork: draws every image of the editor panel.
//
//   velmora-artwork OUTDIR             writes each PNG into OUTDIR
//   velmora-artwork --preview FILE     writes the whole panel with its controls, for a look
//
// The output depends only on this program, cairo and the Liberation Sans font, so the same
// machine setup always gives the same files.
#include "Canvas.h"
#include "FontCheck.h"
#include "ImageCatalogue.h"
#include "Preview.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int writeImages(const std::string& folder) {
    for (const artwork::ArtImage& image : artwork::artImages()) {
        artwork::Canvas canvas(image.width, image.height);
        image.draw(canvas.context());
        if (cairo_status(canvas.context()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "drawing %.*s failed: %s\n", int(image.name.size()), image.name.data(),
                         cairo_status_to_string(cairo_status(canvas.context())));
            return 1;
        }
        if (!canvas.writePng(folder + "/" + std::string(image.name))) return 1;
    }
    return 0;
}

void printUsage() {
    std::fprintf(stderr, "usage: velmora-artwork OUTDIR\n       velmora-artwork --preview FILE\n");
}

} // namespace

int main(int argc, char** argv) {
    if (!artwork::panelFontInstalled()) return 1;
    if (argc == 3 && std::strcmp(argv[1], "--preview") == 0) {
        return artwork::writePreview(argv[2]) ? 0 : 1;
    }
    if (argc == 2 && argv[1][0] != '-') return writeImages(argv[1]);
    printUsage();
    return 2;
}
