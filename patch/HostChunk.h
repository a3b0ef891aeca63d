// The host state chunk: the fixed 2052-byte record the host stores in its projects, with the
// parameter values, the chord memory, the MIDI-learn map and the patch path. Little-endian,
// versioned: each version adds fields at fixed places. Host thread (effGetChunk/effSetChunk).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "patch/PatchValues.h"

inline constexpr size_t kChunkSize = 2052;
inline constexpr int32_t kChunkVersion = 0x00100003;

// The versions and the field each one adds.
inline constexpr int32_t kChunkVersionValues = 0x00100000;
inline constexpr int32_t kChunkVersionChord = 0x00100001;
inline constexpr int32_t kChunkVersionControllerMap = 0x00100002;
inline constexpr int32_t kChunkVersionPath = 0x00100003;

// Field offsets and sizes. Bytes 240..1027 are unused: they keep whatever the last restored
// chunk brought.
inline constexpr size_t kChunkValuesAt = 4;
inline constexpr size_t kChunkChordCountAt = 1028;
inline constexpr size_t kChunkChordNotesAt = 1032;
inline constexpr size_t kChunkControllerMapAt = 1056;
inline constexpr size_t kChunkPathAt = 1184;
inline constexpr size_t kChunkPathBytes = kChunkSize - kChunkPathAt;  // 868
inline constexpr size_t kChunkChordNotes = 6;
inline constexpr size_t kChunkControllers = 128;

struct ChunkChord {
    int32_t count = 1;
    std::array<int32_t, kChunkChordNotes> notes{};
};

// What a chunk carries, as the plug-in hands it over for writing.
struct ChunkState {
    PatchValues values{};
    ChunkChord chord;
    std::array<int32_t, kChunkControllers> controllerMap{};  // parameter index or -1; stored as its low byte
    std::string_view patchFolder;
    std::string_view patchName;
};

// Writes every field into `chunk`, leaving the unused bytes and the path field's bytes after
// its terminating zero as they were. The path is folder + "/" + name: "/" is the native
// separator and is kept as it is.
void writeChunk(const ChunkState& state, std::span<uint8_t, kChunkSize> chunk) noexcept;

// What a restored chunk holds. A field counts as present when the stored version includes it
// and the data contains it completely.
struct RestoredChunk {
    bool hasVersion = false;
    int32_t version = 0;
    bool hasValues = false;
    PatchValues values{};
    bool hasChord = false;
    ChunkChord chord;
    bool hasControllerMap = false;
    std::array<int32_t, kChunkControllers> controllerMap{};  // sign-extended bytes
    bool hasPath = false;
    std::array<char, kChunkPathBytes + 1> path{};  // zero-terminated, whatever the chunk held
};

RestoredChunk readChunk(std::span<const uint8_t> data) noexcept;
