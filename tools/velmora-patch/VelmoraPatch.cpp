// velmora-patch: shows a patch file's values by name and display text, and converts
// single-tone Alpha Juno dumps (.syx) into patch files, through the plug-in's own import
// and save code. Command line, one thread.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "params/ParamTable.h"
#include "params/ParamTexts.h"
#include "plugin/VelmVST2.h"

namespace {

namespace fs = std::filesystem;

// Printed to stderr, with exit code 2, for any command line that matches neither form.
constexpr const char* kUsage =
    "usage: velmora-patch show PATCH.repatch\n"
    "       velmora-patch convert [--force] DUMP.syx|FOLDER [OUTPUT-FOLDER]\n"
    "\n"
    "show     prints every parameter of a patch file by name with its display text.\n"
    "convert  turns each single-tone Alpha Juno dump into a .repatch file named after the\n"
    "         dump (in OUTPUT-FOLDER, else beside the dump). Existing files are kept unless\n"
    "         --force is given. Parameters a dump does not hold take their defaults.\n";

// Answers only audioMasterVersion, with 2400, and 0 to every other opcode, so the plug-in sees a
// host that offers nothing else.
VstIntPtr VSTCALLBACK toolHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// The plug-in at its built-in defaults: the user's installed default patch plays no part.
void resetToDefaults(VelmVST2& plugin) {
    // InitPatch sets the built-in defaults; the empty ChordMemory then clears any chord.
    plugin.InitPatch();
    plugin.synthEngine().requestChordMemory(ChordMemory{});
}

int showPatch(const char* path) {
    VelmVST2 plugin(toolHost);
    resetToDefaults(plugin);
    // The plug-in is reset before loading, so slots the file leaves out print as their defaults.
    if (!plugin.LoadPatch(path)) {
        std::fprintf(stderr, "velmora-patch: %s: not a readable patch file with values\n", path);
        return 1;
    }
    std::printf("Patch %s\n", plugin.currentPatchName());
    const ChordMemory chord = plugin.synthEngine().currentChordMemory();
    for (int32_t index = 0; index < param::kNumParams; ++index) {
        // The key a written file uses for the slot ("monopoly", "mastervolume").
        const ParamInfo* row = nullptr;
        // When several non-alias rows share an index, the last one found supplies the key. An
        // index with no key is skipped.
        for (const ParamInfo& candidate : ParamTable) {
            if (candidate.index == index && (candidate.flags & kParamFileSectionMask) != kParamAliasOnly) row = &candidate;
        }
        if (row == nullptr) continue;
        char name[64] = {};
        char text[64] = {};
        plugin.getParameterName(index, name);
        // The chord slots print the chord memory's numbers instead of the display text.
        if (index == param::chordcount) {
            // After a load the chord slots hold the chord memory's plain numbers.
            std::snprintf(text, sizeof(text), "%d", chord.count);
        } else if (index > param::chordcount && index <= param::chordcount + ChordMemory::kMaxNotes) {
            std::snprintf(text, sizeof(text), "%d", chord.notes[static_cast<size_t>(index - param::chordnote0)]);
        } else {
            plugin.getParameterDisplay(index, text);
        }
        std::printf("%-18s %-19s %s\n", row->key, name, text);
    }
    return 0;
}

// Lower-cases the extension first, so upper-case .SYX files match too.
bool isDumpFile(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".syx";
}

int convertDumps(const fs::path& input, const fs::path* outputFolder, bool force) {
    std::error_code error;
    std::vector<fs::path> dumps;
    // A folder is scanned one level deep, and the paths are sorted so that the conversion order is
    // stable. Any other input is used as one dump, whatever its extension.
    if (fs::is_directory(input, error)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(input, error)) {
            if (entry.is_regular_file(error) && isDumpFile(entry.path())) dumps.push_back(entry.path());
        }
        std::sort(dumps.begin(), dumps.end());
        if (dumps.empty()) {
            std::fprintf(stderr, "velmora-patch: %s: no .syx files\n", input.c_str());
            return 1;
        }
    } else {
        dumps.push_back(input);
    }
    if (outputFolder != nullptr && !fs::is_directory(*outputFolder, error)) {
        std::fprintf(stderr, "velmora-patch: %s: not a folder\n", outputFolder->c_str());
        return 1;
    }

    VelmVST2 plugin(toolHost);
    int failures = 0;
    for (const fs::path& dump : dumps) {
        const fs::path folder = outputFolder != nullptr ? *outputFolder : dump.parent_path();
        // Only the extension changes: bank.SYX becomes bank.repatch in the chosen folder.
        const fs::path target = folder / dump.filename().replace_extension(".repatch");
        // An existing target is checked before importing, so a kept dump is never read. It still
        // counts toward the exit code of 1.
        if (!force && fs::exists(target, error)) {
            std::fprintf(stderr, "velmora-patch: %s exists, kept (use --force to replace it)\n", target.c_str());
            ++failures;
            continue;
        }
        // One plugin object serves every dump, so each import starts from the defaults and not
        // from the previous tone.
        resetToDefaults(plugin);
        if (!plugin.ImportSysex(dump.c_str())) {
            std::fprintf(stderr, "velmora-patch: %s: not converted\n", dump.c_str());
            ++failures;
            continue;
        }
        // The name is copied right after the import; it is printed only once the save succeeds.
        const std::string toneName = plugin.currentPatchName();
        // A failed save is counted without any message of its own.
        if (!plugin.SavePatch(target.c_str())) {
            ++failures;
            continue;
        }
        std::printf("%s -> %s (tone \"%s\")\n", dump.c_str(), target.c_str(), toneName.c_str());
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // show needs exactly one argument after the command word.
    if (args.size() == 2 && args[0] == "show") return showPatch(args[1].c_str());
    if (!args.empty() && args[0] == "convert") {
        args.erase(args.begin());
        // --force may appear anywhere after convert; only its first occurrence is removed.
        const auto forceAt = std::find(args.begin(), args.end(), "--force");
        const bool force = forceAt != args.end();
        if (force) args.erase(forceAt);
        if (args.size() == 1 || args.size() == 2) {
            // `output` lives in main's frame for the whole convertDumps call, so the pointer
            // passed stays valid.
            const fs::path output = args.size() == 2 ? fs::path(args[1]) : fs::path();
            return convertDumps(args[0], args.size() == 2 ? &output : nullptr, force);
        }
    }
    std::fputs(kUsage, stderr);
    return 2;
}
