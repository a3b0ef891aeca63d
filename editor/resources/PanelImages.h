#pragma once
// The editor's PNG images, compiled into the module. Each entry is a complete PNG file.
#include <cstddef>
#include <span>

struct PanelImage {
    const char* name;  // resource name, e.g. "VelmKnob1.png"
    const unsigned char* png;
    std::size_t size;
};

std::span<const PanelImage> panelImages();
