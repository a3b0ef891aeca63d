// Small pieces the command-line programs share: options with values and where to find the
// Velmora module. Main thread of each program.
#pragma once

#include <charconv>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

// The whole text as a number (integer or floating point), independent of the locale.
template <typename T>
bool parseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

// An option with a value, written "--name value" or "--name=value".
struct ValuedOption {
    std::string_view name;
    std::string_view value;
};

// Reads the option at argv[i], one of `valued`, and its value; advances i past a value given
// as the next argument. False, with `error` set, for an unknown option or a missing value.
inline bool readValuedOption(int argc, const char* const* argv, int& i, std::span<const std::string_view> valued,
                             ValuedOption& option, std::string& error) {
    const std::string_view arg = argv[i];
    std::string_view name = arg;
    const size_t equals = arg.find('=');
    const bool inline_value = arg.starts_with("--") && equals != std::string_view::npos;
    if (inline_value) name = arg.substr(0, equals);
    bool known = false;
    for (std::string_view v : valued) known = known || name == v;
    if (!known) {
        error = "unknown option \"" + std::string(arg) + "\"";
        return false;
    }
    option.name = name;
    if (inline_value) {
        option.value = arg.substr(equals + 1);
        return true;
    }
    if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return false;
    }
    option.value = argv[++i];
    return true;
}

// The module built beside the program when there is one (`builtModule`, may be null), else
// where an installation puts it relative to the program: <prefix>/lib/vst/Velmora.so.
inline std::string defaultVelmoraModulePath(const char* builtModule) {
    std::error_code ec;
    if (builtModule != nullptr && std::filesystem::exists(builtModule, ec)) return builtModule;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path() / ".." / "lib" / "vst" / "Velmora.so").lexically_normal().string();
}

#ifdef VELMORA_DEFAULT_PLUGIN
inline constexpr const char* kBuiltVelmoraModule = VELMORA_DEFAULT_PLUGIN;
#else
inline constexpr const char* kBuiltVelmoraModule = nullptr;
#endif
