// Alpha Juno single-tone import through the plug-in object: the tone bytes' mapping, the name's
// character code, refused files and what an import leaves alone.
#include <gtest/gtest.h>

#include "params/ParamTable.h"
#include "params/ParamTexts.h"
#include "PatchTestSupport.h"
#include "patch/SysexTone.h"

namespace {

using namespace patchtest;

// A valid dump whose tone bytes are all 0 except those given, named "Brass 1".
std::vector<uint8_t> toneDump(std::initializer_list<std::pair<size_t, uint8_t>> toneBytes = {}) {
    // The dump is kSysexToneBytes long and zero-filled, so any tone byte not listed reads as 0;
    // the header then overwrites the first bytes, and each given pair lands at kSysexParamsAt plus
    // its position in the tone data.
    std::vector<uint8_t> dump(kSysexToneBytes, 0);
    const uint8_t header[] = {0xF0, 0x41, 0x35, 0x00, 0x23, 0x20, 0x01};
    std::copy(std::begin(header), std::end(header), dump.begin());
    for (const auto& [i, value] : toneBytes) dump[kSysexParamsAt + i] = value;
    const uint8_t name[] = {1, 43, 26, 44, 44, 62, 53, 62, 62, 62};
    std::copy(std::begin(name), std::end(name), dump.begin() + kSysexNameAt);
    // Byte 53 gets the closing 0xF7; the short-file case further down cuts the dump to 53 bytes,
    // which drops exactly this byte.
    dump[53] = 0xF7;
    return dump;
}

class SysexImportTest : public ::testing::Test {
protected:
    TempFolder folder;
    IsolatedFolders isolated{folder.path()};

    // Every call without a name writes tone.syx, so the refusal loop reuses one file and each dump
    // replaces the one before.
    std::string dumpFile(const std::vector<uint8_t>& bytes, const char* name = "tone.syx") {
        const std::string path = folder.file(name);
        writeFileText(path, std::string(bytes.begin(), bytes.end()));
        return path;
    }
};

TEST_F(SysexImportTest, ToneBytesNameAndDisplayTexts) {
    auto plugin = makePlugin();
    // Entry 3 is the pulse waveform, 35 the bender range, 16 the cutoff.
    const std::string path = dumpFile(toneDump({{3, 3}, {35, 12}, {16, 100}, {4, 127}}));
    // A good import prints nothing, unlike the refusal messages checked in the refusal test.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(plugin->ImportSysex(path.c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    EXPECT_EQ(plugin->getParameter(param::dcopulse), 1.0f);
    EXPECT_EQ(plugin->getParameter(param::benderrange), 1.0f);
    EXPECT_EQ(plugin->getParameter(param::vcffreq), 100.0f / 127.0f);
    char text[64] = {};
    plugin->getParameterDisplay(param::dcopulse, text);
    EXPECT_STREQ(text, "3(PWM)");
    plugin->getParameterDisplay(param::benderrange, text);
    EXPECT_STREQ(text, "12");
    // A byte above the row's maximum is stored as it is but shows the list's last entry.
    EXPECT_EQ(plugin->getParameter(param::dcosaw), 127.0f / 5.0f);
    plugin->getParameterDisplay(param::dcosaw, text);
    EXPECT_STREQ(text, "5");
    // The ten name characters, trailing blanks kept; the folder stays.
    EXPECT_STREQ(plugin->currentPatchName(), "Brass 1   ");
}

TEST_F(SysexImportTest, EveryToneByteReachesItsParameter) {
    // The index of each entry as the tone data orders them.
    const int32_t expectedIndex[kSysexToneParams] = {3,  17, 22, 6,  7,  8,  0,  9,  10, 13, 24, 1,
                                                     2,  4,  11, 12, 14, 15, 18, 16, 19, 20, 21, 23,
                                                     26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 25, 5};
    // Each byte is its position modulo max + 1, so it stays inside its row's range and
    // neighbouring entries differ; position 35, for example, goes to slot 5, whose maximum is 12,
    // holds 35 % 13 = 9, and must read back as 9 / 12 = 0.75.
    std::vector<uint8_t> dump = toneDump();
    for (size_t i = 0; i < kSysexToneParams; ++i) {
        // lastRowForIndex must find a row for every index in the table and its maxValue must not
        // be 0, or the dereference and the division below fail.
        const int32_t max = lastRowForIndex(expectedIndex[i])->maxValue;
        dump[kSysexParamsAt + i] = static_cast<uint8_t>(i % static_cast<size_t>(max + 1));
    }
    auto plugin = makePlugin();
    ASSERT_TRUE(plugin->importSysexBytes(dump));
    for (size_t i = 0; i < kSysexToneParams; ++i) {
        const int32_t index = expectedIndex[i];
        const int32_t max = lastRowForIndex(index)->maxValue;
        EXPECT_EQ(plugin->getParameter(index), static_cast<float>(i % static_cast<size_t>(max + 1)) / static_cast<float>(max))
            << "tone byte " << i;
    }
}

TEST_F(SysexImportTest, NameCharacterCode) {
    // Codes 0 to 63 give capitals, small letters, digits, blank and dash in that order; 64 and
    // 0x7F come back as the characters with those same values.
    EXPECT_EQ(sysexNameCharacter(0), 'A');
    EXPECT_EQ(sysexNameCharacter(25), 'Z');
    EXPECT_EQ(sysexNameCharacter(26), 'a');
    EXPECT_EQ(sysexNameCharacter(51), 'z');
    EXPECT_EQ(sysexNameCharacter(52), '0');
    EXPECT_EQ(sysexNameCharacter(61), '9');
    EXPECT_EQ(sysexNameCharacter(62), ' ');
    EXPECT_EQ(sysexNameCharacter(63), '-');
    EXPECT_EQ(sysexNameCharacter(64), '@');
    EXPECT_EQ(sysexNameCharacter(0x7F), '\x7F');
}

TEST_F(SysexImportTest, WrongHeaderOrShortFileIsRefusedWithNothingChanged) {
    // Tone byte 16 is set so that a wrongly accepted file would visibly change the cutoff.
    std::vector<uint8_t> wrongCode = toneDump({{16, 1}});
    wrongCode[2] = 0x36;
    std::vector<uint8_t> shortDump = toneDump({{16, 1}});
    shortDump.resize(53);

    // Three refusals: a wrong third header byte, a dump one byte short, and an empty file; each
    // gets a fresh instance so no earlier case can hide a change.
    for (const auto& dump : {wrongCode, shortDump, std::vector<uint8_t>{}}) {
        auto plugin = makePlugin();
        std::array<float, param::kNumParams> before{};
        for (int32_t i = 0; i < param::kNumParams; ++i) before[static_cast<size_t>(i)] = plugin->getParameter(i);
        const std::string nameBefore = plugin->currentPatchName();
        const std::string path = dumpFile(dump);

        testing::internal::CaptureStdout();
        EXPECT_FALSE(plugin->ImportSysex(path.c_str()));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Not an Alpha Juno Sysex Patch\n"
                  "Try setting MIDI Excl on your Alpha Juno\n"
                  "and use the Alpha Base software to save a single patch\n");
        for (int32_t i = 0; i < param::kNumParams; ++i) {
            EXPECT_EQ(plugin->getParameter(i), before[static_cast<size_t>(i)]) << "slot " << i;
        }
        EXPECT_EQ(plugin->currentPatchName(), nameBefore);
        // A fresh instance reports -1 here, so -1 means the refused import noted no parameter
        // change.
        EXPECT_EQ(plugin->synthEngine().learn.lastChangedParameter(), -1);
    }

    auto plugin = makePlugin();
    testing::internal::CaptureStdout();
    // A file that cannot be opened gets its own one-line message instead of the three-line hint.
    EXPECT_FALSE(plugin->ImportSysex(folder.file("missing.syx").c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "VelmVST2::ImportSysex() Couldn't open input file\n");
}

TEST_F(SysexImportTest, ParametersOutsideTheToneStayAsTheyWere) {
    auto plugin = makePlugin();
    // Slot 40 is above 35, the highest slot the tone bytes fill in the mapping test.
    const int32_t untouched[] = {param::monopoly,     param::portamode,         param::portatime,
                                 param::volume,       param::chordmode,         param::chordcount,
                                 param::chordnote0,   param::aftertouchenabled, param::retrigdco,
                                 param::retriglfo,    param::filterFm,          40};
    for (const int32_t index : untouched) plugin->setParameter(index, 0.375f);
    // The learn binding and the reload counter show that an import leaves MIDI learn alone and
    // does not count as a patch reload.
    plugin->synthEngine().learn.setBinding(20, 14);
    plugin->paramsReloaded.store(0);
    ASSERT_TRUE(plugin->importSysexBytes(toneDump({{16, 64}})));
    for (const int32_t index : untouched) EXPECT_EQ(plugin->getParameter(index), 0.375f) << "slot " << index;
    EXPECT_EQ(plugin->synthEngine().learn.binding(20), 14);
    EXPECT_EQ(plugin->paramsReloaded.load(), 0);
}

}  // namespace
