// Parameter names and value texts as the host and the editor see them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "params/ParamTable.h"
#include "support/PluginHarness.h"

namespace {

using testing_support::PluginHarness;

// Stores the value, then reads the display text into a zeroed buffer, so a display that writes
// nothing comes back as "".
std::string display(PluginHarness& plugin, int index, float value) {
    plugin->setParameter(index, value);
    char text[64] = {};
    plugin->getParameterDisplay(index, text);
    return text;
}

std::string name(PluginHarness& plugin, int index) {
    char text[64] = {};
    plugin->getParameterName(index, text);
    return text;
}

// The normalised position of panel step k, divided in double and then rounded to float; for
// example, position(1, 3) is 1/3 as a float.
float position(int k, int max) {
    return static_cast<float>(static_cast<double>(k) / max);
}

// The names of shared slots 38 and 43 come from their later rows.
TEST(ParameterTexts, NamesComeFromTheLastRowOfTheSlot) {
    PluginHarness plugin;
    EXPECT_EQ("VCF Freq", name(plugin, 14));
    EXPECT_EQ("Poly Mode", name(plugin, 38));
    EXPECT_EQ("Master Volume", name(plugin, 43));
    EXPECT_EQ("Aftertouch Enabled", name(plugin, 55));
    EXPECT_EQ("Chord Write", name(plugin, 46));
}

// Slot 8 has no word list and shows plain digits. 0.6 times 5 gives step 3, which reads "3(PWM)"
// on slot 7 but "3" on slot 8.
TEST(ParameterTexts, SwitchListsShowTheirWords) {
    PluginHarness plugin;
    const char* dcoEnv[] = {"Env", "-Env", "Dyn.Env", "-Dyn.Env"};
    const char* vcfEnv[] = {"Env", "-Env", "Dyn.Env", "Dyn"};
    const char* vcaEnv[] = {"Env", "Gate", "Dyn.Env", "Dyn.Gate"};
    const char* pulse[] = {"0", "1", "2", "3(PWM)"};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(dcoEnv[k], display(plugin, 3, position(k, 3)));
        EXPECT_EQ(vcfEnv[k], display(plugin, 17, position(k, 3)));
        EXPECT_EQ(vcaEnv[k], display(plugin, 22, position(k, 3)));
        EXPECT_EQ(pulse[k], display(plugin, 6, position(k, 3)));
    }
    const char* saw[] = {"0", "1", "2", "3(PWM)", "4", "5"};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(saw[k], display(plugin, 7, position(k, 5)));
        EXPECT_EQ(std::to_string(k), display(plugin, 8, position(k, 5)));
    }
    EXPECT_EQ("Dyn", display(plugin, 17, 1.0f));
    EXPECT_EQ("-Dyn.Env", display(plugin, 3, 1.0f));
    EXPECT_EQ("3(PWM)", display(plugin, 7, 0.6f));
    EXPECT_EQ("3", display(plugin, 8, 0.6f));
}

// Any positive value reads On, while 0 and NaN read Off.
TEST(ParameterTexts, OnOffSwitchesReadOnForAnyValueAboveZero) {
    PluginHarness plugin;
    for (int index : {24, 37, 38, 46, 47}) {
        EXPECT_EQ("On", display(plugin, index, 0.001f)) << index;
        EXPECT_EQ("On", display(plugin, index, 1.0f)) << index;
        EXPECT_EQ("Off", display(plugin, index, 0.0f)) << index;
        EXPECT_EQ("Off", display(plugin, index, std::nanf(""))) << index;
    }
    // The on/off rows without a word list show their panel number.
    for (int index : {55, 56, 57}) {
        EXPECT_EQ("0", display(plugin, index, 0.0f));
        EXPECT_EQ("1", display(plugin, index, 1.0f));
    }
}

// Slot 43 uses the 0 to 127 range of its later row, so 1.0 shows 127. Slot 5 at 0.5 is 0.5 times
// 12, which gives 6. Slot 14 at 0.5 gives 63.5, and the fraction is dropped, which leaves 63.
TEST(ParameterTexts, NumbersArePanelValues) {
    PluginHarness plugin;
    EXPECT_EQ("100", display(plugin, 43, static_cast<float>(100.0 / 127.0)));
    EXPECT_EQ("127", display(plugin, 43, 1.0f));
    EXPECT_EQ("12", display(plugin, 5, 1.0f));
    EXPECT_EQ("6", display(plugin, 5, 0.5f));
    EXPECT_EQ("63", display(plugin, 14, 0.5f));
    EXPECT_EQ("3", display(plugin, 0, 1.0f));
    EXPECT_EQ("6", display(plugin, 48, 1.0f));
    for (int k = 0; k <= 127; ++k) EXPECT_EQ(std::to_string(k), display(plugin, 14, position(k, 127)));
}

// The buffer is filled with 'q'; slots with no row must write neither a name nor a display text
// into it.
TEST(ParameterTexts, RowlessSlotsLeaveTheCallersBufferUntouched) {
    PluginHarness plugin;
    for (int index : {39, 40, 41, 42, 44, 45, 58, 59, 100, 127}) {
        char text[16];
        std::memset(text, 'q', sizeof(text));
        plugin->getParameterName(index, text);
        plugin->getParameterDisplay(index, text);
        for (char c : text) ASSERT_EQ('q', c) << index;
    }
}

// Even slot 14, which has a row, never writes a label.
TEST(ParameterTexts, LabelsAreNeverWritten) {
    PluginHarness plugin;
    char text[8];
    std::memset(text, 'q', sizeof(text));
    plugin->getParameterLabel(14, text);
    for (char c : text) EXPECT_EQ('q', c);
}

// Values outside 0 to 1, infinities and NaN must all still show a text of at most 8 characters,
// the length of the longest word "-Dyn.Env".
TEST(ParameterTexts, ValuesOutsideTheRangeNeverIndexPastAList) {
    PluginHarness plugin;
    for (float v : {-1.0f, -1e30f, 1.5f, 7.0f, 1e30f, std::nanf(""), INFINITY, -INFINITY}) {
        for (int index = 0; index < 59; ++index) {
            char text[64] = {};
            plugin->setParameter(index, v);
            plugin->getParameterDisplay(index, text);
            ASSERT_LE(std::strlen(text), 8u) << index << " " << v;
        }
    }
    // Out-of-range values pick the nearest end of a list: 2.0 gives the last word, -0.5 the first,
    // and 100 on slot 8 gives step 5.
    EXPECT_EQ("-Dyn.Env", display(plugin, 3, 2.0f));
    EXPECT_EQ("Env", display(plugin, 3, -0.5f));
    EXPECT_EQ("5", display(plugin, 8, 100.0f));
    // A value that is not a number is not stored: the text stays that of the value before.
    EXPECT_EQ("1", display(plugin, 7, 0.2f));
    EXPECT_EQ("1", display(plugin, 7, std::nanf("")));
}

}  // namespace
