// Patch files through the plug-in object: the writer's exact bytes, save/load round trips,
// the token reader's rules, and what a failed load or save leaves behind.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <clocale>
#include <cmath>
#include <cstring>
#include <random>

#include "params/ParamTable.h"
#include "PatchTestSupport.h"
#include "patch/PatchPath.h"
#include "patch/PatchReader.h"

namespace {

using namespace patchtest;

class PatchFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    IsolatedFolders isolated{folder.path()};
};

float defaultOf(int32_t index) {
    const ParamInfo* row = lastRowForIndex(index);
    return toNormalised(*row, row->defaultValue);
}

TEST_F(PatchFileTest, FreshInstanceIsWrittenByteForByteAsTheLayout) {
    auto plugin = makePlugin();
    const std::string path = folder.file("fresh.repatch");
    ASSERT_TRUE(plugin->SavePatch(path.c_str()));
    const std::string expected = readFileText((sourceDir() / "tests/patch/data/FreshInstance.repatch").string());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(readFileText(path), expected);
    EXPECT_STREQ(plugin->currentPatchName(), "fresh.repatch");
    EXPECT_EQ(std::string(plugin->currentPatchDir()), folder.path().string());
}

TEST_F(PatchFileTest, EveryOnGridValueAndTheChordMemorySurviveSaveAndLoad) {
    std::mt19937 random(7);
    auto source = makePlugin();
    for (const ParamInfo& row : ParamTable) {
        const int32_t k = std::uniform_int_distribution<int32_t>(0, row.maxValue)(random);
        source->setParameter(row.index, toNormalised(row, k));
    }
    ChordMemory chord;
    chord.count = 5;
    chord.notes = {0, 4, 7, 11, 14, 0};
    source->synthEngine().requestChordMemory(chord);
    const std::string path = folder.file("round.repatch");
    ASSERT_TRUE(source->SavePatch(path.c_str()));

    auto target = makePlugin();
    target->setParameter(param::filterFm, 0.25f);
    ASSERT_TRUE(target->LoadPatch(path.c_str()));
    for (int32_t i = 0; i < param::kNumParams; ++i) {
        if (lastRowForIndex(i) == nullptr) continue;
        EXPECT_EQ(target->getParameter(i), source->getParameter(i)) << "slot " << i;
    }
    // The chord slots held the plain chord numbers when saved, and read back as such.
    EXPECT_EQ(target->getParameter(param::chordcount), 5.0f);
    EXPECT_EQ(target->getParameter(param::chordnote0 + 3), 11.0f);
    EXPECT_EQ(target->synthEngine().currentChordMemory(), chord);
    // Slots without a row are not part of a patch.
    EXPECT_EQ(target->getParameter(param::filterFm), 0.25f);
    EXPECT_EQ(target->paramsReloaded.load(), 1);
    EXPECT_STREQ(target->currentPatchName(), "round.repatch");
}

TEST_F(PatchFileTest, WrittenNumbersFollowTheRowsFormat) {
    auto plugin = makePlugin();
    plugin->setParameter(param::vcffreq, 0.5f);  // off the 0..127 grid
    ChordMemory chord;
    chord.count = 3;
    chord.notes = {0, 4, 7, 0, 0, 0};
    plugin->synthEngine().requestChordMemory(chord);
    const std::string path = folder.file("numbers.repatch");
    ASSERT_TRUE(plugin->SavePatch(path.c_str()));
    const std::string text = readFileText(path);
    const auto numberAfter = [&](const std::string& key) {
        const size_t at = text.find("property=\"" + key + "\"");
        const size_t start = text.find("\r\n", at) + 2;
        return text.substr(start, text.find("\r\n", start) - start);
    };
    EXPECT_EQ(numberAfter("vcffreq"), "                63");
    EXPECT_EQ(numberAfter("volume"), "                0.787402");
    EXPECT_EQ(numberAfter("mastervolume"), "                100");
    EXPECT_EQ(numberAfter("chordcount"), "                18");   // count 3 as a plain number x 6
    EXPECT_EQ(numberAfter("chordnote1"), "                508");  // offset 4 x 127
    EXPECT_EQ(text.find("polymode"), std::string::npos);

    ASSERT_TRUE(plugin->LoadPatch(path.c_str()));
    EXPECT_EQ(plugin->getParameter(param::vcffreq), toNormalised(*rowForKey("vcffreq"), 63));
    EXPECT_EQ(plugin->getParameter(param::chordnote0 + 1), 4.0f);
}

TEST_F(PatchFileTest, ReaderRulesForKeysAndElements) {
    auto plugin = makePlugin();
    const auto load = [&](const std::string& text) {
        const std::string path = folder.file("rules.repatch");
        writeFileText(path, text);
        return plugin->LoadPatch(path.c_str());
    };

    // "polymode" is read into slot 38; of "volume" and "mastervolume" the later one decides.
    ASSERT_TRUE(load(patchFileWith({{"polymode", "0"}, {"volume", "1.000000"}, {"mastervolume", "50"}})));
    EXPECT_EQ(plugin->getParameter(param::monopoly), 0.0f);
    EXPECT_EQ(plugin->getParameter(param::volume), 50.0f / 127.0f);

    // Without the blank before ">" the element reads its number from "</Value>" (0), and the
    // element after it loses its "<Value" to the closing-token read.
    const std::string squeezed =
        "<DaridozUrara version=\"1.0\" >\r\n"
        "    <Value property=\"vcffreq\"  type=\"number\">\r\n        64\r\n    </Value>\r\n"
        "    <Value property=\"vcfreso\"  type=\"number\" >\r\n        100\r\n    </Value>\r\n"
        "    <Value property=\"envt1\"  type=\"number\" >\r\n        20\r\n    </Value>\r\n"
        "</DaridozUrara>\r\n";
    ASSERT_TRUE(load(squeezed));
    EXPECT_EQ(plugin->getParameter(param::vcffreq), 0.0f);
    EXPECT_EQ(plugin->getParameter(param::vcfreso), defaultOf(param::vcfreso));
    EXPECT_EQ(plugin->getParameter(param::envt1), 20.0f / 127.0f);

    // An unknown key still makes the load a success; the rest is at its defaults.
    plugin->setParameter(param::vcffreq, 0.1f);
    plugin->paramsReloaded.store(0);
    ASSERT_TRUE(load(patchFileWith({{"nosuchkey", "5"}})));
    EXPECT_EQ(plugin->getParameter(param::vcffreq), 1.0f);
    EXPECT_EQ(plugin->paramsReloaded.load(), 1);
    EXPECT_EQ(plugin->synthEngine().learn.lastChangedParameter(), 58);

    // Keys are case-sensitive; text that is not a number reads as 0.
    ASSERT_TRUE(load(patchFileWith({{"VCFFREQ", "10"}, {"envl1", "abc"}, {"envl2", "12.7"}})));
    EXPECT_EQ(plugin->getParameter(param::vcffreq), 1.0f);
    EXPECT_EQ(plugin->getParameter(param::envl1), 0.0f);
    EXPECT_EQ(plugin->getParameter(param::envl2), 12.7f / 127.0f);
}

TEST_F(PatchFileTest, FileWithoutAnyValueResetsToDefaultsAndFails) {
    auto plugin = makePlugin();
    plugin->setParameter(param::vcffreq, 0.2f);
    plugin->setParameter(param::dcosaw, 0.0f);
    plugin->paramsReloaded.store(0);
    plugin->synthEngine().learn.noteParameterChanged(3);
    const std::string path = folder.file("empty.repatch");
    writeFileText(path, "<?xml version=\"1.0\"?>\r\n<DaridozUrara version=\"1.0\" >\r\n</DaridozUrara>\r\n");

    EXPECT_FALSE(plugin->LoadPatch(path.c_str()));
    EXPECT_EQ(plugin->getParameter(param::vcffreq), 1.0f);
    EXPECT_EQ(plugin->getParameter(param::dcosaw), 0.2f);
    EXPECT_STREQ(plugin->currentPatchName(), "empty.repatch");
    EXPECT_EQ(std::string(plugin->currentPatchDir()), folder.path().string());
    EXPECT_EQ(plugin->paramsReloaded.load(), 0);
    // The default chord slots are normalised values below 1: they truncate to 0.
    const ChordMemory chord = plugin->synthEngine().currentChordMemory();
    EXPECT_EQ(chord.count, 0);
    EXPECT_EQ(chord.notes, (std::array<int32_t, 6>{0, 0, 0, 0, 0, 0}));
}

TEST_F(PatchFileTest, UnreadableFileChangesNothing) {
    auto plugin = makePlugin();
    plugin->setParameter(param::vcffreq, 0.2f);
    const std::string nameBefore = plugin->currentPatchName();
    const std::string dirBefore = plugin->currentPatchDir();
    EXPECT_FALSE(plugin->LoadPatch(folder.file("missing.repatch").c_str()));
    EXPECT_FALSE(plugin->LoadPatch(folder.path().string().c_str()));  // a folder
    EXPECT_EQ(plugin->getParameter(param::vcffreq), 0.2f);
    EXPECT_EQ(plugin->currentPatchName(), nameBefore);
    EXPECT_EQ(plugin->currentPatchDir(), dirBefore);
}

TEST_F(PatchFileTest, PathsSplitAtTheLastSeparator) {
    auto plugin = makePlugin();
    const std::string path = folder.file("Split Name.repatch");
    writeFileText(path, patchFileWith({{"envt1", "1"}}));
    ASSERT_TRUE(plugin->LoadPatch(path.c_str()));
    EXPECT_STREQ(plugin->currentPatchName(), "Split Name.repatch");
    EXPECT_EQ(std::string(plugin->currentPatchDir()), folder.path().string());

    // A bare file name changes only the name.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    writeFileText(folder.file("bare.repatch"), patchFileWith({{"envt1", "2"}}));
    const bool loaded = plugin->LoadPatch("bare.repatch");
    std::filesystem::current_path(previous);
    ASSERT_TRUE(loaded);
    EXPECT_STREQ(plugin->currentPatchName(), "bare.repatch");
    EXPECT_EQ(std::string(plugin->currentPatchDir()), folder.path().string());
}

TEST(PatchInputBounds, OverlongTokensKeysAndPathPartsAreCut) {
    PatchValues values{};
    // A 300-character token still counts as one token: the element after it stays aligned.
    const std::string longTail(300, 'A');
    const std::string text = "<Value property=\"vcfreso\"" + longTail + " type=\"number\" > 100 </Value>";
    ASSERT_TRUE(readPatchText(bytesOf(text), values));
    EXPECT_EQ(values[param::vcfreso], 100.0f / 127.0f);

    // A key of 63 characters or more is cut to 63 and names no row, but still counts.
    values = {};
    const std::string longKey = "vcffreq" + std::string(70, 'x');
    EXPECT_TRUE(readPatchText(bytesOf("<Value property=\"" + longKey + "\" a > 9 </Value>"), values));
    EXPECT_EQ(values, PatchValues{});

    // "property=" at the very end of a token leaves an empty key, never a read past it.
    EXPECT_TRUE(readPatchText(bytesOf("<Value property= a > 9 </Value>"), values));
    // An element cut off by the end of the file before its number carries no value.
    EXPECT_FALSE(readPatchText(bytesOf("<Value property=\"envt1\" type=\"number\""), values));

    char folderPart[256];
    char namePart[256];
    std::memset(folderPart, '#', sizeof(folderPart));
    std::memset(namePart, '#', sizeof(namePart));
    const std::string path = "/" + std::string(300, 'd') + "/" + std::string(400, 'n');
    splitPatchPath(path, folderPart, namePart);
    EXPECT_EQ(std::strlen(folderPart), 255u);
    EXPECT_EQ(std::strlen(namePart), 255u);
    EXPECT_EQ(folderPart[0], '/');
    EXPECT_EQ(namePart[0], 'n');
}

TEST_F(PatchFileTest, NumbersIgnoreTheHostsNumericLocale) {
    // A host may switch the C library to a locale with a decimal comma.
    const char* locale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (locale == nullptr) locale = std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    if (locale == nullptr) GTEST_SKIP() << "no locale with a decimal comma installed";
    auto plugin = makePlugin();
    const std::string path = folder.file("locale.repatch");
    ASSERT_TRUE(plugin->SavePatch(path.c_str()));
    writeFileText(folder.file("half.repatch"), patchFileWith({{"volume", "0.5"}}));
    ASSERT_TRUE(plugin->LoadPatch(folder.file("half.repatch").c_str()));
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_NE(readFileText(path).find("0.787402"), std::string::npos);
    EXPECT_EQ(plugin->getParameter(param::volume), 0.5f);
}

class FailedSaveTest : public PatchFileTest {};

TEST_F(FailedSaveTest, UnwritableFileReportsAndKeepsTheOldFile) {
    auto plugin = makePlugin();
    const std::string path = folder.file("keep.repatch");
    writeFileText(path, "old contents");
    ChordMemory chord;
    chord.count = 2;
    chord.notes = {0, 12, 0, 0, 0, 0};
    plugin->synthEngine().requestChordMemory(chord);

    // A file size limit makes the write fail part-way, whatever the user's rights.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    small.rlim_cur = 2000;  // below the file's size, above the captured message
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::internal::CaptureStdout();
    const bool saved = plugin->SavePatch(path.c_str());
    const std::string output = testing::internal::GetCapturedStdout();
    setrlimit(RLIMIT_FSIZE, &previous);

    EXPECT_FALSE(saved);
    EXPECT_EQ(output, "Could not open output file:" + path + "\n");
    EXPECT_EQ(readFileText(path), "old contents");
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++files;
    EXPECT_EQ(files, 1u) << "the temporary file is removed";
    // The chord slots were filled before the write; the patch name stays.
    EXPECT_EQ(plugin->getParameter(param::chordcount), 2.0f);
    EXPECT_STREQ(plugin->currentPatchName(), "BellChime1.repatch");

    testing::internal::CaptureStdout();
    EXPECT_FALSE(plugin->SavePatch(folder.file("no/such/folder.repatch").c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Could not open output file:" + folder.file("no/such/folder.repatch") + "\n");
}

}  // namespace
