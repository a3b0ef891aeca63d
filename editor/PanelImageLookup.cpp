#include "editor/PanelImageLookup.h"

#include <mutex>

#include "editor/resources/PanelImages.h"
#include "ui/ResourceLookup.h"

namespace {

std::span<const unsigned char> findPanelImage(std::string_view name) {
    for (const PanelImage& image : panelImages()) {
        if (name == image.name) return {image.png, image.size};
    }
    return {};
}

}  // namespace

// Two editors may open on different host threads; the lookup is installed once.
void usePanelImages() {
    static std::once_flag installed;
    std::call_once(installed, [] { setPngLookup(&findPanelImage); });
}
