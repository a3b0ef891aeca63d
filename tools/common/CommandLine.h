// Small pieces the command-line programs share: options with values and where to find the
// Velmora module. Main thread of each program.
#pragma once

#include <charconv>
#include <cstdlib>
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

// The module a program plays by default. Run from the build tree, it is the module built
// there (`builtModule`); an installed copy of the program (anywhere but `builtProgram`) uses
// the installed module: <prefix>/lib/vst/Velmora.so beside its own folder for a system
// install, else ~/.vst/Velmora.so for a per-user one. Either may be null: a program
// without `builtProgram` always prefers the built module.
inline std::string defaultVelmoraModulePath(const char* builtModule, const char* builtProgram = nullptr) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    const bool inBuildTree = builtProgram == nullptr || fs::equivalent(exe, builtProgram, ec);
    if (inBuildTree && builtModule != nullptr && fs::exists(builtModule, ec)) return builtModule;
    const fs::path system = (exe.parent_path() / ".." / "lib" / "vst" / "Velmora.so").lexically_normal();
    if (fs::exists(system, ec)) return system.string();
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        const fs::path user = fs::path(home) / ".vst" / "Velmora.so";
        if (fs::exists(user, ec)) return user.string();
    }
    return system.string();
}

#ifdef VELMORA_DEFAULT_PLUGIN
inline constexpr const char* kBuiltVelmoraModule = VELMORA_DEFAULT_PLUGIN;
#else
inline constexpr const char* kBuiltVelmoraModule = nullptr;
#endif
#ifdef VELMORA_BUILT_PROGRAM
inline constexpr const char* kBuiltProgram = VELMORA_BUILT_PROGRAM;
#else
inline constexpr const char* kBuiltProgram = nullptr;
#endif
