// Zero-terminated text in fixed buffers: every copy is cut to the buffer and terminated.
// Used for the patch folder and name, the installation path and the chunk's path field.
#pragma once

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>

// Copies at most destination.size() - 1 characters of `text` and terminates the copy. Text
// after an embedded zero is not copied.
inline void copyBounded(std::span<char> destination, std::string_view text) noexcept {
    if (destination.empty()) return;
    const size_t zero = text.find('\0');
    if (zero != std::string_view::npos) text = text.substr(0, zero);
    const size_t length = std::min(text.size(), destination.size() - 1);
    std::memcpy(destination.data(), text.data(), length);
    destination[length] = '\0';
}

// The text of a buffer up to its terminating zero, or the whole buffer when it has none.
inline std::string_view boundedView(std::span<const char> buffer) noexcept {
    const auto end = std::find(buffer.begin(), buffer.end(), '\0');
    return {buffer.data(), static_cast<size_t>(end - buffer.begin())};
}
