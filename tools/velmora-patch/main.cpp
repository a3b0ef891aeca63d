// velmora-patch: shows a patch file's values by key, name and display text, and converts
// single-tone Alpha Juno dumps (.syx) into patch files, through the plug-in's own import
// and save code. Command line, one thread.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "DumpConvert.h"
#include "PatchShow.h"

namespace {

constexpr const char* kUsage =
    "Usage: velmora-patch show PATCH.repatch\n"
    "       velmora-patch convert [--force] DUMP.syx|FOLDER [OUTPUT-FOLDER]\n"
    "\n"
    "show     prints every parameter of a patch file: key, index, name and display text,\n"
    "         and warns about unknown keys, values outside their range and parameters the\n"
    "         file leaves out.\n"
    "convert  turns each single-tone Alpha Juno dump into a .repatch file named after the\n"
    "         dump file (numbered when the file holds several dumps), in OUTPUT-FOLDER, else\n"
    "         beside the dump. Existing files are kept unless --force is given. Parameters\n"
    "         a dump does not hold take their defaults.\n"
    "\n"
    "  -h, --help     this text\n"
    "      --version  the program's version\n";

// Prints the message on standard error with a pointer to the help text and returns 2, the exit
// status main passes on whenever the command line is misused.
int usageError(const std::string& message) {
    std::fprintf(stderr, "velmora-patch: %s\nTry 'velmora-patch --help'.\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help is searched for among all arguments before the command is looked at, so "velmora-patch
    // convert -h" prints the usage and exits 0 instead of complaining about a missing dump.
    if (std::find_if(args.begin(), args.end(), [](const std::string& a) { return a == "-h" || a == "--help"; }) !=
        args.end()) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Like help, --version counts wherever it stands; help is checked first, so giving both prints
    // the usage.
    if (std::find(args.begin(), args.end(), "--version") != args.end()) {
        std::printf("velmora-patch %s\n", VELMORA_VERSION);
        return 0;
    }
    if (args.empty()) return usageError("say what to do: show or convert");
    const std::string command = args[0];
    // With the command removed, args holds only its operands, and the size checks below count
    // those alone.
    args.erase(args.begin());
    if (command == "show") {
        if (args.size() != 1) return usageError("show takes one patch file");
        return showPatch(args[0]);
    }
    if (command == "convert") {
        // --force may stand anywhere after convert; it is taken out of args so that it is not read
        // as the dump or the output folder, and only the first occurrence is removed.
        const auto forceAt = std::find(args.begin(), args.end(), "--force");
        const bool force = forceAt != args.end();
        if (force) args.erase(forceAt);
        if (args.size() != 1 && args.size() != 2) return usageError("convert takes a dump or folder and an optional output folder");
        const std::filesystem::path output = args.size() == 2 ? std::filesystem::path(args[1]) : std::filesystem::path();
        // The output folder is passed by address, and nullptr when only the dump or folder was
        // given; output is declared in this scope, so it lives until convertDumps returns.
        return convertDumps(args[0], args.size() == 2 ? &output : nullptr, force);
    }
    return usageError("unknown command \"" + command + "\"");
}
