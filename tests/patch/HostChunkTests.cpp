// The host state chunk through the plug-in object: round trips between instances, the four
// versions, the controller map and path field, and chunks shorter than the record.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "PatchTestSupport.h"
#include "patch/HostChunk.h"

namespace {

using namespace patchtest;

// Each test gets its own temporary folder, and `isolated` is built from it. `folder` must stay
// declared before `isolated`, because members are constructed in declaration order and `isolated`
// reads `folder.path()`.
class HostChunkTest : public ::testing::Test {
protected:
    TempFolder folder;
    IsolatedFolders isolated{folder.path()};

    // An instance whose state differs from a fresh one in every part the chunk carries.
    std::unique_ptr<VelmVST2> configuredPlugin() {
        auto plugin = makePlugin();
        for (int32_t i = 0; i < param::kNumParams; ++i) {
            // Gives each slot its own value, so a slot restored from the wrong place shows up. For
            // example, slot 32 gets 0.5 + 0.001 = 0.501.
            plugin->setParameter(i, static_cast<float>(i) / 64.0f + 0.001f);
        }
        plugin->setParameter(40, std::numeric_limits<float>::quiet_NaN());
        plugin->setParameter(41, 7.5f);  // storage only, any value travels
        ChordMemory chord;
        chord.count = 4;
        chord.notes = {0, 5, 9, 12, -3, 40};
        plugin->synthEngine().requestChordMemory(chord);
        plugin->synthEngine().learn.setBinding(1, 14);
        // Binding 74 to 15 is the one later tests probe to tell whether the controller map was
        // restored. Any unbound controller reads -1.
        plugin->synthEngine().learn.setBinding(74, 15);
        plugin->synthEngine().learn.setBinding(127, 58);
        const std::string path = folder.file("Chunk Patch.repatch");
        EXPECT_TRUE(plugin->SavePatch(path.c_str()));  // sets the folder and name
        return plugin;
    }

    static std::vector<uint8_t> chunkOf(VelmVST2& plugin) {
        void* data = nullptr;
        const VstInt32 size = plugin.getChunk(&data);
        const auto* bytes = static_cast<const uint8_t*>(data);
        return std::vector<uint8_t>(bytes, bytes + size);
    }

    static void putInt32(std::vector<uint8_t>& chunk, size_t at, int32_t value) {
        for (int i = 0; i < 4; ++i) chunk[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    }
};

TEST_F(HostChunkTest, StateTravelsToASecondInstance) {
    auto source = configuredPlugin();
    std::vector<uint8_t> chunk = chunkOf(*source);
    ASSERT_EQ(chunk.size(), kChunkSize);
    // Bytes 0 and 2 are the low and third bytes of the little-endian version the writer puts
    // first.
    EXPECT_EQ(chunk[0], 0x03);
    EXPECT_EQ(chunk[2], 0x10);

    auto target = makePlugin();
    target->paramsReloaded.store(0);
    EXPECT_EQ(target->setChunk(chunk.data(), static_cast<VstInt32>(chunk.size())), static_cast<VstInt32>(kChunkSize));
    for (int32_t i = 0; i < param::kNumParams; ++i) {
        // Compares bit patterns rather than floats, so the NaN in slot 40 counts as equal.
        EXPECT_EQ(std::bit_cast<uint32_t>(target->getParameter(i)), std::bit_cast<uint32_t>(source->getParameter(i)))
            << "slot " << i;
    }
    EXPECT_EQ(target->synthEngine().currentChordMemory(), source->synthEngine().currentChordMemory());
    for (int32_t cc = 0; cc < 128; ++cc) {
        EXPECT_EQ(target->synthEngine().learn.binding(cc), source->synthEngine().learn.binding(cc)) << "cc " << cc;
    }
    EXPECT_STREQ(target->currentPatchDir(), source->currentPatchDir());
    EXPECT_STREQ(target->currentPatchName(), "Chunk Patch.repatch");
    EXPECT_EQ(target->paramsReloaded.load(), 1);
    EXPECT_EQ(target->synthEngine().learn.lastChangedParameter(), 58);
    // The restored instance hands the host the same bytes back.
    EXPECT_EQ(chunkOf(*target), chunk);
}

TEST_F(HostChunkTest, EachVersionRestoresItsOwnFields) {
    const std::vector<uint8_t> full = chunkOf(*configuredPlugin());

    struct Case {
        int32_t version;
        bool values, chord, map, path;
    };
    // Versions 0x00100000 to 0x00100003 each add one more field. 0x00100004 restores all fields
    // like 0x00100003, and 0 and -1 restore none.
    for (const Case c : {Case{0x00100000, true, false, false, false}, Case{0x00100001, true, true, false, false},
                         Case{0x00100002, true, true, true, false}, Case{0x00100003, true, true, true, true},
                         Case{0x00100004, true, true, true, true}, Case{0, false, false, false, false},
                         Case{-1, false, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "version " << std::hex << c.version);
        std::vector<uint8_t> chunk = full;
        // Only the version word changes; every field of the configured chunk stays in place behind
        // it.
        putInt32(chunk, 0, c.version);
        auto plugin = makePlugin();
        // A marker value. A restored parameter block replaces it with the configured value, which
        // is why "changed from 0.75" means "values restored".
        plugin->setParameter(param::vcffreq, 0.75f);
        ChordMemory before;
        before.count = 6;
        before.notes = {1, 2, 3, 4, 5, 6};
        // Six chord notes, so a chord reset is visible: only the count and the first offset
        // change.
        plugin->synthEngine().requestChordMemory(before);
        plugin->paramsReloaded.store(0);

        plugin->setChunk(chunk.data(), static_cast<VstInt32>(chunk.size()));
        EXPECT_EQ(plugin->getParameter(param::vcffreq) != 0.75f, c.values);
        const ChordMemory chord = plugin->synthEngine().currentChordMemory();
        if (c.chord) {
            EXPECT_EQ(chord.count, 4);
            EXPECT_EQ(chord.notes[5], 40);
        } else {
            // Reset to the played note alone; the other offsets stay.
            EXPECT_EQ(chord.count, 1);
            EXPECT_EQ(chord.notes, (std::array<int32_t, 6>{0, 2, 3, 4, 5, 6}));
        }
        EXPECT_EQ(plugin->synthEngine().learn.binding(74), c.map ? 15 : -1);
        EXPECT_EQ(std::string(plugin->currentPatchName()) == "Chunk Patch.repatch", c.path);
        // Every chunk with a version re-sends all values and marks the reload.
        EXPECT_EQ(plugin->paramsReloaded.load(), 1);
        EXPECT_EQ(plugin->synthEngine().learn.lastChangedParameter(), 58);
    }
}

TEST_F(HostChunkTest, ControllerMapBytesAreSignExtended) {
    std::vector<uint8_t> chunk = chunkOf(*makePlugin());
    chunk[kChunkControllerMapAt + 7] = 0xFF;
    chunk[kChunkControllerMapAt + 8] = 5;
    chunk[kChunkControllerMapAt + 9] = 0x80;  // stored as given, unbound wherever used
    auto plugin = makePlugin();
    plugin->synthEngine().learn.setBinding(7, 20);
    plugin->setChunk(chunk.data(), static_cast<VstInt32>(chunk.size()));
    EXPECT_EQ(plugin->synthEngine().learn.binding(7), -1);
    EXPECT_EQ(plugin->synthEngine().learn.binding(8), 5);
    // 0x80 sign-extends to -128, which the map keeps as given.
    EXPECT_EQ(plugin->synthEngine().learn.binding(9), -128);
}

TEST_F(HostChunkTest, PathFieldWithAnEmptyFolder) {
    auto plugin = makePlugin();
    // A restored path without a folder part empties the folder.
    std::vector<uint8_t> chunk = chunkOf(*plugin);
    // The leading separator makes the folder part empty and the name "Init Patch.repatch".
    const char* text = "/Init Patch.repatch";
    std::memcpy(chunk.data() + kChunkPathAt, text, std::strlen(text) + 1);
    plugin->setChunk(chunk.data(), static_cast<VstInt32>(chunk.size()));
    EXPECT_STREQ(plugin->currentPatchDir(), "");
    EXPECT_STREQ(plugin->currentPatchName(), "Init Patch.repatch");

    // Even with an empty folder, the written path field joins folder and name with a separator, so
    // it starts with "/".
    plugin->InitPatch();
    const std::vector<uint8_t> written = chunkOf(*plugin);
    EXPECT_STREQ(reinterpret_cast<const char*>(written.data() + kChunkPathAt), "/Init Patch.repatch");

    // A path without any separator changes only the name.
    auto other = makePlugin();
    const std::string dirBefore = other->currentPatchDir();
    // 15 bytes: the 14 characters of the name plus its terminating zero.
    std::memcpy(chunk.data() + kChunkPathAt, "Lonely.repatch", 15);
    other->setChunk(chunk.data(), static_cast<VstInt32>(chunk.size()));
    EXPECT_EQ(other->currentPatchDir(), dirBefore);
    EXPECT_STREQ(other->currentPatchName(), "Lonely.repatch");
}

TEST_F(HostChunkTest, DamagedPathFieldIsCutToTheBuffers) {
    std::vector<uint8_t> chunk = chunkOf(*makePlugin());
    // No terminating zero anywhere in the field: 500 folder characters, then a name.
    std::memset(chunk.data() + kChunkPathAt, 'd', kChunkPathBytes);
    // The field is all 'd' with one separator at offset 500. That leaves 500 folder characters and
    // a name running to the end of the field with no zero, and both are cut to 255 characters.
    chunk[kChunkPathAt + 500] = '/';
    auto plugin = makePlugin();
    plugin->setChunk(chunk.data(), static_cast<VstInt32>(chunk.size()));
    EXPECT_EQ(std::strlen(plugin->currentPatchDir()), 255u);
    EXPECT_EQ(std::strlen(plugin->currentPatchName()), 255u);
}

TEST_F(HostChunkTest, ShortChunksRestoreOnlyWholeFields) {
    const std::vector<uint8_t> full = chunkOf(*configuredPlugin());

    // Too short for the version, or no data at all: nothing changes.
    for (const VstInt32 size : {0, 1, 3}) {
        auto plugin = makePlugin();
        plugin->paramsReloaded.store(0);
        const ChordMemory before = plugin->synthEngine().currentChordMemory();
        // `setChunk` takes a non-const pointer. The bytes are only read here, as the unchanged
        // state checked below shows.
        EXPECT_EQ(plugin->setChunk(const_cast<uint8_t*>(full.data()), size), size);
        EXPECT_EQ(plugin->paramsReloaded.load(), 0);
        EXPECT_EQ(plugin->synthEngine().currentChordMemory(), before);
        EXPECT_EQ(plugin->synthEngine().learn.lastChangedParameter(), -1);
    }
    {
        auto plugin = makePlugin();
        // A null buffer with a full-record size is accepted and reports that size, but starts no
        // reload.
        EXPECT_EQ(plugin->setChunk(nullptr, 2052), 2052);
        EXPECT_EQ(plugin->paramsReloaded.load(), 0);
    }

    struct Case {
        VstInt32 size;
        bool values, chord, map, path;
    };
    // Each field is restored only when the size reaches its end. The pairs 239/240, 1055/1056,
    // 1183/1184 and 2051/2052 sit just before and just at those ends. 4000 goes past the record.
    for (const Case c : {Case{4, false, false, false, false}, Case{239, false, false, false, false},
                         Case{240, true, false, false, false}, Case{1055, true, false, false, false},
                         Case{1056, true, true, false, false}, Case{1183, true, true, false, false},
                         Case{1184, true, true, true, false}, Case{2051, true, true, true, false},
                         Case{2052, true, true, true, true}, Case{4000, true, true, true, true}}) {
        SCOPED_TRACE(testing::Message() << "size " << c.size);
        std::vector<uint8_t> chunk = full;
        // The buffer is at least 2052 bytes long. For small sizes, the configured fields still lie
        // past `size`, so restoring one would show that bytes past the given size were read. For
        // 4000, the extra tail is 0xAB filler that must be ignored.
        chunk.resize(static_cast<size_t>(std::max<VstInt32>(c.size, 2052)), 0xAB);
        auto plugin = makePlugin();
        plugin->setParameter(param::vcffreq, 0.75f);
        EXPECT_EQ(plugin->setChunk(chunk.data(), c.size), c.size);
        EXPECT_EQ(plugin->getParameter(param::vcffreq) != 0.75f, c.values);
        EXPECT_EQ(plugin->synthEngine().currentChordMemory().count, c.chord ? 4 : 1);
        EXPECT_EQ(plugin->synthEngine().learn.binding(74), c.map ? 15 : -1);
        EXPECT_EQ(std::string(plugin->currentPatchName()) == "Chunk Patch.repatch", c.path);
    }
}

TEST_F(HostChunkTest, UnusedBytesKeepWhatTheLastChunkBrought) {
    auto plugin = makePlugin();
    std::vector<uint8_t> chunk = chunkOf(*plugin);
    // In a fresh instance's chunk, bytes 240 to 1027 are all zero. Byte 500 lies in that stretch.
    EXPECT_TRUE(std::all_of(chunk.begin() + 240, chunk.begin() + 1028, [](uint8_t b) { return b == 0; }));
    chunk[500] = 0x5A;
    plugin->setChunk(chunk.data(), static_cast<VstInt32>(chunk.size()));
    // The byte set in the received chunk comes back in the next `getChunk`, rather than being
    // reset to zero.
    EXPECT_EQ(chunkOf(*plugin)[500], 0x5A);
}

}  // namespace
