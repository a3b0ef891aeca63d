// Patch choice for Velmora renders; see PatchChoice.h.
#include "PatchChoice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "patch/HostChunk.h"
#include "patch/PatchReader.h"
#include "patch/SysexTone.h"
#include "params/ParamTable.h"

namespace {

namespace fs = std::filesystem;

// Packs the four characters big-endian into one 32-bit value, compared below with the instance's
// unique ID.
constexpr int32_t kVelmoraId = 'V' << 24 | 'e' << 16 | 'l' << 8 | 'm';

// The comparison ignores case, so "Tone.SYX" also counts as a dump.
bool hasSysexExtension(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".syx";
}

// Keeps the given value at any index that has no table row and sets every row's index to its
// default, normalised.
PatchValues tableDefaults(const PatchValues& current) {
    PatchValues values = current;
    for (const ParamInfo& row : ParamTable) values[static_cast<size_t>(row.index)] = toNormalised(row, row.defaultValue);
    return values;
}

// Maps non-finite values to 0 and clamps to ±1e9 first, so the conversion to int32_t stays inside
// its range; 3.7 gives 3.
int32_t truncated(float value) {
    return std::isfinite(value) ? static_cast<int32_t>(std::clamp(value, -1e9f, 1e9f)) : 0;
}

// A patch file read the way the plug-in's load reads it: the table defaults, then the file;
// the chord slots hold the chord memory's plain numbers.
bool readPatch(const std::string& path, ChunkState& state, std::string& error) {
    // Puts the defaults in first, so slots the file leaves out do not keep the instance's previous
    // values.
    state.values = tableDefaults(state.values);
    switch (loadPatchFile(path.c_str(), state.values)) {
        case PatchFileLoad::cannotOpen:
            error = "cannot open the patch file " + path;
            return false;
        case PatchFileLoad::noValues:
            error = path + " holds no patch values: not a Velmora patch file";
            return false;
        case PatchFileLoad::loaded:
            break;
    }
    // Takes the chord memory from the loaded values, replacing what the instance's chunk held.
    state.chord.count = truncated(state.values[param::chordcount]);
    for (size_t i = 0; i < state.chord.notes.size(); ++i)
        state.chord.notes[i] = truncated(state.values[param::chordnote0 + i]);
    return true;
}

// Writes the dump's values over the defaults and hands back the tone's name. The chord memory and
// learn map stay as the instance had them.
bool readDump(const std::string& path, ChunkState& state, std::string& toneName, std::string& error) {
    std::array<uint8_t, kSysexToneBytes> bytes{};
    size_t length = 0;
    SysexTone tone;
    if (!readSysexFile(path.c_str(), bytes, length)) {
        error = "cannot open the sysex file " + path;
        return false;
    }
    if (!decodeSysexTone({bytes.data(), length}, tone)) {
        error = path + " is not a single-tone Alpha Juno dump (54 bytes starting F0 41 35)";
        return false;
    }
    // Sets the defaults only after the dump decoded, so a failing dump leaves the state unchanged.
    state.values = tableDefaults(state.values);
    // As the plug-in's own import: unclamped, a byte above its row's maximum stays above 1.
    for (size_t i = 0; i < kSysexToneParams; ++i) state.values[static_cast<size_t>(tone.indices[i])] = tone.values[i];
    toneName = tone.name.data();
    return true;
}

}  // namespace

bool isVelmora(const VstInstance& plugin) { return plugin.uniqueId() == kVelmoraId; }

// Combines the patch's values with the instance's current chunk and writes the result back as one
// complete chunk through setChunk.
bool loadVelmoraPatch(VstInstance& plugin, const std::string& path, std::string& error) {
    // The instance's own state supplies what a patch does not hold: the learn map and, for
    // a dump, the chord memory.
    const std::vector<uint8_t> current = plugin.getChunk();
    const RestoredChunk restored = readChunk(current);
    ChunkState state;
    state.values = restored.values;
    state.chord = restored.chord;
    state.controllerMap = restored.controllerMap;

    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    const std::string folder = absolute.parent_path().string();
    // For a .repatch the stored name is the file name; readDump replaces it with the tone's name.
    std::string name = absolute.filename().string();
    // Picks the reader by extension alone, so a .syx file is never tried as a patch file, nor the
    // reverse.
    if (hasSysexExtension(absolute) ? !readDump(path, state, name, error) : !readPatch(path, state, error))
        return false;
    // Folder and name are set only after a successful read, and a failed read returns before
    // setChunk, leaving the instance untouched.
    state.patchFolder = folder;
    state.patchName = name;

    std::array<uint8_t, kChunkSize> chunk{};
    writeChunk(state, chunk);
    plugin.setChunk(chunk);
    return true;
}

// Reads the path back from the instance's chunk rather than from the command line, so it reports
// what the plug-in holds after the load.
std::string describeVelmoraPatch(VstInstance& plugin) {
    const RestoredChunk state = readChunk(plugin.getChunk());
    const std::string path = state.hasPath ? state.path.data() : "";
    const fs::path file = fs::path(path).lexically_normal();
    std::error_code ec;
    // An existing file is named together with its folder.
    if (fs::is_regular_file(file, ec))
        return file.filename().string() + " (from " + file.parent_path().string() + ")";
    // A stored path that names no file and has an extension other than .repatch is taken as a
    // dump, whose tone name was stored in place of a file name.
    if (!path.empty() && file.extension() != ".repatch")
        return "tone \"" + file.filename().string() + "\" (from a dump in " + file.parent_path().string() + ")";
    // A missing .repatch file, or no stored path at all, is reported as the built-in defaults.
    return "the built-in defaults (no " + file.string() + ")";
}
