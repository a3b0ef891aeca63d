// velmora-patch show; see PatchShow.h.
#include "PatchShow.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PatchFileCheck.h"
#include "PatchTool.h"
#include "patch/PatchReader.h"
#include "params/ParamTable.h"
#include "params/ParamTexts.h"

namespace {

// The whole file, or false with the reason.
bool readText(const std::string& path, std::string& text, std::string& reason) {
    // The error_code overloads keep these checks from throwing. They run before LoadPatch so that
    // the reason printed is specific.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        reason = "no such file";
        return false;
    }
    if (std::filesystem::is_directory(path, ec)) {
        reason = "is a folder, not a patch file";
        return false;
    }
    // The size cap keeps a very large file from being read into memory.
    if (std::filesystem::file_size(path, ec) > kMaxPatchFileBytes) {
        reason = "too large to be a patch file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    // An empty file inserts nothing into `content`, which sets failbit, so it is reported as
    // unreadable.
    if (!in || !(content << in.rdbuf()) || in.bad()) {
        reason = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    text = content.str();
    return true;
}

// For each index, the inner loop finds the key a written file uses for that slot. Indices that
// have no such key are left out of the table.
void printParameters(VelmVST2& plugin) {
    std::printf("Patch %s\n", plugin.currentPatchName());
    const ChordMemory chord = plugin.synthEngine().currentChordMemory();
    for (int32_t index = 0; index < param::kNumParams; ++index) {
        // The key a written file uses for the slot ("monopoly", "mastervolume").
        const ParamInfo* row = nullptr;
        for (const ParamInfo& candidate : ParamTable) {
            // When several non-alias rows share an index, the last one in ParamTable wins.
            if (candidate.index == index && (candidate.flags & kParamFileSectionMask) != kParamAliasOnly) row = &candidate;
        }
        if (row == nullptr) continue;
        char name[64] = {};
        char text[64] = {};
        plugin.getParameterName(index, name);
        // The chord slots are printed as plain numbers from the chord memory, not as the plug-in's
        // display text.
        if (index == param::chordcount) {
            // After a load the chord slots hold the chord memory's plain numbers.
            std::snprintf(text, sizeof(text), "%d", chord.count);
        } else if (index > param::chordcount && index <= param::chordcount + ChordMemory::kMaxNotes) {
            std::snprintf(text, sizeof(text), "%d", chord.notes[static_cast<size_t>(index - param::chordnote0)]);
        } else {
            plugin.getParameterDisplay(index, text);
        }
        // The table has four columns: key, index, name and display text.
        std::printf("%-18s %3d  %-19s %s\n", row->key, index, name, text);
    }
}

}  // namespace

// The text is read first, both for its precise errors and for checkPatchText. Warnings go to
// stderr and the table to stdout, and warnings do not change the exit code.
int showPatch(const std::string& path) {
    std::string text;
    std::string reason;
    if (!readText(path, text, reason)) {
        std::fprintf(stderr, "velmora-patch: %s: %s\n", path.c_str(), reason.c_str());
        return 1;
    }
    VelmVST2 plugin(toolHost);
    // Resetting first means parameters the file leaves out show the built-in defaults, which is
    // what the "at their defaults" warning says.
    resetToDefaults(plugin);
    if (!plugin.LoadPatch(path.c_str())) {
        std::fprintf(stderr, "velmora-patch: %s: not a Velmora patch file (no <Value> elements with a property)\n",
                     path.c_str());
        return 1;
    }
    for (const std::string& warning : checkPatchText(text))
        std::fprintf(stderr, "velmora-patch: %s: warning: %s\n", path.c_str(), warning.c_str());
    printParameters(plugin);
    return 0;
}
