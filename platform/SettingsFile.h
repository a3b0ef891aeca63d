// Settings files of the form "Key=Value", one setting a line: the stand-in for the one
// registry value this program reads. Called while a plug-in is constructed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class SettingRead {
    found,     // the key is present; its value may be empty
    missing,   // no such file, or no line for the key
    tooLong,   // the value does not fit the reader's limit
};

// Looks up `key` in the settings file at `path`. The first line "key=..." decides; lines
// starting with "#" or "[" are comments and group headers. The value is the rest of the line
// as it stands (a CR before the line feed dropped). `maxBytes` counts the value with its
// terminating zero, as the buffer of a registry read does.
SettingRead readSetting(const std::string& path, std::string_view key, size_t maxBytes, std::string& value);
