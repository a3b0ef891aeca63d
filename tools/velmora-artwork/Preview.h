#pragma once
// A picture of the whole panel as the editor would show it: the background with every
// control drawn at its place from the freshly drawn images, at a spread of values.
#include <string>

namespace artwork {

bool writePreview(const std::string& path);

} // namespace artwork
