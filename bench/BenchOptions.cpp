// Parsing of velmora-bench's command line; see BenchOptions.h.
#include "BenchOptions.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>

#include "tools/common/CommandLine.h"

namespace {

std::vector<std::string> splitList(std::string_view text) {
    std::vector<std::string> items;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        if (!item.empty()) items.emplace_back(item);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return items;
}

}  // namespace

bool parseBenchOptions(int argc, const char* const* argv, BenchOptions& options, std::string& error) {
    options = BenchOptions{};
    options.peerPath = kDefaultPeerPath;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Help returns at once, so anything after it on the command line is never read, not even a
        // bad argument.
        if (arg == "-h" || arg == "--help") {
            options.help = true;
            return true;
        }
        if (arg == "--list") {
            options.list = true;
            continue;
        }
        if (arg == "--no-peer") {
            options.noPeer = true;
            continue;
        }

        // Options with a value take it as the next argument or after '='.
        static constexpr std::string_view kValued[] = {"--plugin", "--peer", "--runs", "--seconds",
                                                "--workloads", "-o", "--output", "--child"};
        ValuedOption option;
        // Any argument that is not one of the three flags above goes through readValuedOption
        // against kValued; a false from it ends parsing with whatever it left in error.
        if (!readValuedOption(argc, argv, i, kValued, option, error)) return false;
        const std::string_view name = option.name;
        const std::optional<std::string_view> value = option.value;

        if (name == "--plugin") {
            options.pluginPath = std::string(*value);
        } else if (name == "--peer") {
            options.peerPath = std::string(*value);
        } else if (name == "--runs") {
            // The range check uses kMinRuns and kMaxRuns, while the message spells them out as 1
            // and 1000, so changing a constant means changing the text too.
            if (!parseNumber(*value, options.runs) || options.runs < kMinRuns || options.runs > kMaxRuns) {
                error = "--runs wants a whole number from 1 to 1000, not \"" + std::string(*value) + "\"";
                return false;
            }
        } else if (name == "--seconds") {
            // isfinite is needed because NaN fails both `<= 0.0` and `> kMaxSecondsPerRun`, so the
            // comparisons alone would accept it; it also turns away infinity.
            if (!parseNumber(*value, options.seconds) || !std::isfinite(options.seconds) ||
                options.seconds <= 0.0 || options.seconds > kMaxSecondsPerRun) {
                error = "--seconds wants a number of seconds above 0 up to 3600, not \"" + std::string(*value) + "\"";
                return false;
            }
        } else if (name == "--workloads") {
            // splitList drops empty items, so "a,,b," gives {"a", "b"} and "," gives an empty
            // list, which the check below rejects. Spaces stay part of a name.
            options.workloads = splitList(*value);
            if (options.workloads.empty()) {
                error = "--workloads wants a comma-separated list of names (see --list)";
                return false;
            }
        } else if (name == "-o" || name == "--output") {
            options.outputPath = std::string(*value);
        } else if (name == "--child") {
            // --child construct|memory MODULE: one measurement in a fresh process.
            if (*value == "construct") {
                options.child = ChildMode::construct;
            } else if (*value == "memory") {
                options.child = ChildMode::memory;
            } else {
                error = "--child wants construct or memory";
                return false;
            }
            if (i + 1 >= argc) {
                error = "--child needs a module path";
                return false;
            }
            // The pre-increment moves i past the path, so the loop does not read the path as an
            // option.
            options.childModulePath = argv[++i];
        }
    }
    // A repeated option overwrites the earlier value, and fields never named keep the defaults set
    // at the top.
    return true;
}

// The plug-in default comes from the caller, while the peer default is the header's constant. The
// hidden --child mode is not listed.
std::string benchUsage(const std::string& defaultPluginPath) {
    return "Usage: velmora-bench [options]\n"
           "\n"
           "Renders the same workloads through Velmora and a peer VST 2.4 module in one run,\n"
           "alternating the two run by run with a fresh instance per run, and prints a Markdown\n"
           "table: real-time factor, CPU nanoseconds per voice-sample, worst block, construction\n"
           "time and memory per instance.\n"
           "\n"
           "Options:\n"
           "  --plugin PATH        Velmora module (default " + defaultPluginPath + ")\n"
           "  --peer PATH          peer module (default " + std::string(kDefaultPeerPath) + ")\n"
           "  --no-peer            measure Velmora alone\n"
           "  --runs N             runs per plug-in and workload, 1..1000 (default 5)\n"
           "  --seconds S          seconds of audio per render run (default 10)\n"
           "  --workloads A,B,...  only these workloads (default all; see --list)\n"
           "  -o, --output FILE    also write the report to FILE\n"
           "  --list               list the workloads and exit\n"
           "  -h, --help           this text\n";
}
