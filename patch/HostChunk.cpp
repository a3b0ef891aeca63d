/*
 * Copies the plug-in state into the fixed chunk record and back. writeChunk always stamps the
 * current version and fills every field at its fixed offset. readChunk reads the version, then
 * takes each later field only when that version includes it and the data holds the whole field,
 * and sets the field's has-flag. Values travel as their float bit patterns, so each value, NaN
 * included, comes back bit for bit.
 */
#include "patch/HostChunk.h"

#include <algorithm>
#include <bit>


namespace {

// Least significant byte first, whatever the machine's byte order.
void writeInt32Le(std::span<uint8_t> b, size_t at, int32_t value) noexcept {
    const auto bits = static_cast<uint32_t>(value);
    b[at] = static_cast<uint8_t>(bits);
    b[at + 1] = static_cast<uint8_t>(bits >> 8);
    b[at + 2] = static_cast<uint8_t>(bits >> 16);
    b[at + 3] = static_cast<uint8_t>(bits >> 24);
}

// False when the data ends first, so the caller restores only what was sent.
bool readInt32Le(std::span<const uint8_t> b, size_t at, int32_t& out) noexcept {
    // at is compared first so that size - at cannot wrap around on a short span.
    if (at > b.size() || b.size() - at < 4) return false;
    out = static_cast<int32_t>(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                               uint32_t(b[at + 3]) << 24);
    return true;
}

bool contains(std::span<const uint8_t> data, size_t at, size_t bytes) noexcept {
    return at <= data.size() && data.size() - at >= bytes;
}

}  // namespace

void writeChunk(const ChunkState& state, std::span<uint8_t, kChunkSize> chunk) noexcept {
    writeInt32Le(chunk, 0, kChunkVersion);
    for (size_t i = 0; i < state.values.size(); ++i) {
        writeInt32Le(chunk, kChunkValuesAt + 4 * i, std::bit_cast<int32_t>(state.values[i]));
    }
    writeInt32Le(chunk, kChunkChordCountAt, state.chord.count);
    for (size_t i = 0; i < kChunkChordNotes; ++i) writeInt32Le(chunk, kChunkChordNotesAt + 4 * i, state.chord.notes[i]);
    for (size_t i = 0; i < kChunkControllers; ++i) {
        // Only the low byte is kept: -1 is stored as 0xFF and read back as -1.
        chunk[kChunkControllerMapAt + i] = static_cast<uint8_t>(state.controllerMap[i]);
    }

    // Folder and name are at most 255 characters each in the plug-in, so the path always fits;
    // a longer text given here is cut, never written past the field.
    const std::span<uint8_t> field = chunk.subspan(kChunkPathAt, kChunkPathBytes);
    // put copies until it meets a zero or only one byte of the field is left for the terminator.
    // For example, folder "a" and name "b" give "a/b" and a zero in bytes 1184..1187.
    size_t at = 0;
    const auto put = [&](std::string_view text) {
        for (char c : text) {
            if (c == '\0' || at + 1 >= field.size()) return;
            field[at++] = static_cast<uint8_t>(c);
        }
    };
    put(state.patchFolder);
    put("/");
    put(state.patchName);
    field[at] = 0;
}

RestoredChunk readChunk(std::span<const uint8_t> data) noexcept {
    RestoredChunk restored;
    // With fewer than four bytes, every has-flag stays false.
    if (!readInt32Le(data, 0, restored.version)) return restored;
    restored.hasVersion = true;
    const int32_t version = restored.version;

    if (version >= kChunkVersionValues && contains(data, kChunkValuesAt, 4 * restored.values.size())) {
        for (size_t i = 0; i < restored.values.size(); ++i) {
            int32_t bits = 0;
            // The result is ignored because contains has already checked the whole field.
            readInt32Le(data, kChunkValuesAt + 4 * i, bits);
            restored.values[i] = std::bit_cast<float>(bits);
        }
        restored.hasValues = true;
    }
    if (version >= kChunkVersionChord && contains(data, kChunkChordCountAt, 4 + 4 * kChunkChordNotes)) {
        readInt32Le(data, kChunkChordCountAt, restored.chord.count);
        for (size_t i = 0; i < kChunkChordNotes; ++i) readInt32Le(data, kChunkChordNotesAt + 4 * i, restored.chord.notes[i]);
        restored.hasChord = true;
    }
    if (version >= kChunkVersionControllerMap && contains(data, kChunkControllerMapAt, kChunkControllers)) {
        for (size_t i = 0; i < kChunkControllers; ++i) {
            restored.controllerMap[i] = static_cast<int8_t>(data[kChunkControllerMapAt + i]);
        }
        restored.hasControllerMap = true;
    }
    if (version >= kChunkVersionPath && contains(data, kChunkPathAt, kChunkPathBytes)) {
        const auto field = data.subspan(kChunkPathAt, kChunkPathBytes);
        std::copy(field.begin(), field.end(), restored.path.begin());
        // path is one byte longer than the field, so it is terminated even when the stored field
        // held no zero.
        restored.path[kChunkPathBytes] = '\0';
        restored.hasPath = true;
    }
    return restored;
}
