#pragma once
// Every image the editor loads: its resource name, its exact pixel size and how to draw it.
#include <cairo.h>

#include <span>
#include <string_view>

namespace artwork {

struct ArtImage {
    std::string_view name;
    int width = 0;
    int height = 0;
    // Height of one picture of a strip (the whole height for single pictures).
    int pictureHeight = 0;
    void (*draw)(cairo_t* cr) = nullptr;
};

std::span<const ArtImage> artImages();

// The entry with this name, or nullptr.
const ArtImage* findArtImage(std::string_view name);

} // namespace artwork
