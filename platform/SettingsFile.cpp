// Settings file look-up. Any thread but the audio thread.
#include "platform/SettingsFile.h"

#include <cstdint>
#include <vector>

#include "platform/FileAccess.h"

namespace {

// A settings file is a handful of lines; a larger file is not one of ours.
constexpr size_t kSettingsMaxBytes = 64 * 1024;

}  // namespace

SettingRead readSetting(const std::string& path, std::string_view key, size_t maxBytes, std::string& value) {
    value.clear();
    std::vector<uint8_t> bytes;
    if (readWholeFile(path.c_str(), kSettingsMaxBytes, bytes) != FileReadStatus::ok) return SettingRead::missing;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());

    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=') {
            const std::string_view found = line.substr(key.size() + 1);
            if (found.size() + 1 > maxBytes) return SettingRead::tooLong;
            value.assign(found);
            return SettingRead::found;
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return SettingRead::missing;
}
