// Parsing of velmora-editor's command line; see ViewerOptions.h.
#include "ViewerOptions.h"

#include <array>
#include <string_view>

#include "tools/common/CommandLine.h"

namespace {
// The upper bound for --after, one day in seconds: 24 × 3600 = 86400.
constexpr double kMaxAfterSeconds = 24.0 * 3600.0;
constexpr int kMinIdleMs = 1;
constexpr int kMaxIdleMs = 1000;
}  // namespace

// Walks the arguments once, from left to right. --help and --version return at once, so nothing
// after them is checked. A valued option given twice keeps its last value. On false, `options` may
// already hold values from the arguments before the bad one.
bool parseViewerOptions(int argc, const char* const* argv, ViewerOptions& options, std::string& error) {
    static constexpr std::array<std::string_view, 3> kValued{"--screenshot", "--after", "--idle-ms"};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return true;
        }
        if (arg == "--version") {
            options.version = true;
            return true;
        }
        // Only an argument without a leading '-' is taken as the module. A lone "-" goes on to
        // readValuedOption like any other option.
        if (!arg.starts_with("-")) {
            if (!options.pluginPath.empty()) {
                error = "more than one module given";
                return false;
            }
            options.pluginPath = arg;
            continue;
        }
        ValuedOption option;
        if (!readValuedOption(argc, argv, i, kValued, option, error)) return false;
        // Any name readValuedOption accepts that is neither --screenshot nor --after falls to the
        // last branch and is read as --idle-ms.
        if (option.name == "--screenshot") {
            if (option.value.empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
            options.screenshot = std::string(option.value);
        } else if (option.name == "--after") {
            // Written as !(x >= 0.0) rather than x < 0.0 so that a NaN, which fails every
            // comparison, is refused too.
            if (!parseNumber(option.value, options.afterSeconds) || !(options.afterSeconds >= 0.0) ||
                options.afterSeconds > kMaxAfterSeconds) {
                error = "--after wants seconds, 0 or more";
                return false;
            }
        } else if (!parseNumber(option.value, options.idleMs) || options.idleMs < kMinIdleMs ||
                   options.idleMs > kMaxIdleMs) {
            error = "--idle-ms wants milliseconds, 1 to 1000";
            return false;
        }
    }
    return true;
}

// The defaults quoted here (1 second, 20 ms) repeat the initializers in ViewerOptions, so a change
// to one needs the same change to the other.
std::string viewerUsage(const std::string& defaultPluginPath) {
    return "Usage: velmora-editor [options] [MODULE]\n"
           "Opens the editor of a VST 2.4 plug-in (Velmora by default) in a window of its own and\n"
           "prints every parameter change, begin/end edit and automate request the plug-in makes.\n"
           "\n"
           "  MODULE               the plug-in's shared object (default: " + defaultPluginPath + ")\n"
           "  --screenshot FILE    save the window as PNG after --after seconds, then exit\n"
           "  --after SECONDS      when to take the screenshot (default 1)\n"
           "  --idle-ms MS         period of the editor's idle calls (default 20)\n"
           "  --help               show this text\n"
           "  --version            show the version\n"
           "\n"
           "Needs an X display (DISPLAY). Close the window to quit.\n";
}
