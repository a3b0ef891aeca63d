// The host against a real VST 2.4 synth from the distribution (amsynth). CI installs it; the
// tests skip only where the module is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "ForeignLeakPause.h"
#include "host/BlockRenderer.h"
#include "host/VstInstance.h"
#include "host/VstModule.h"

namespace {

constexpr const char* kAmsynthPath = "/usr/lib/vst/amsynth_vst.so";

class Amsynth : public testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kAmsynthPath))
            GTEST_SKIP() << kAmsynthPath << " is not installed (Debian package amsynth)";
        std::string error;
        module_ = VstModule::load(kAmsynthPath, error);
        ASSERT_TRUE(module_) << error;
        plugin_ = module_->instantiate(error);
        ASSERT_TRUE(plugin_) << error;
        plugin_->open();
        plugin_->setSampleRate(44100.0);
        plugin_->setBlockSize(512);
        plugin_->resume();
    }

    // Declared first: it resumes leak checking only after amsynth is closed and unloaded.
    ForeignLeakPause leakPause_;
    std::shared_ptr<VstModule> module_;
    std::unique_ptr<VstInstance> plugin_;
};

TEST_F(Amsynth, LoadsAsAStereoSynthWithParameters) {
    EXPECT_EQ(plugin_->numOutputs(), 2);
    EXPECT_TRUE(plugin_->hasFlag(effFlagsIsSynth));
    EXPECT_TRUE(plugin_->hasFlag(effFlagsCanReplacing));
    EXPECT_GT(plugin_->numParams(), 0);
    EXPECT_FALSE(plugin_->parameterName(0).empty());
    EXPECT_FALSE(plugin_->effectName().empty() && plugin_->productString().empty());
}

TEST_F(Amsynth, RendersAHeldNoteAudiblyAndFinite) {
    EventSchedule schedule({{100, noteOnBytes(0, 57, 110)}, {22050, noteOffBytes(0, 57)}});
    const std::vector<std::vector<float>> out = renderAll(*plugin_, schedule, 44100);
    ASSERT_EQ(out.size(), 2u);
    float peak = 0.0f;
    for (const std::vector<float>& channel : out) {
        ASSERT_EQ(channel.size(), 44100u);
        for (float s : channel) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
        }
    }
    EXPECT_GT(peak, 0.01f);
    // Nothing before the note-on's frame.
    for (size_t f = 0; f < 100; ++f) EXPECT_EQ(out[0][f], 0.0f) << "frame " << f;
}

TEST_F(Amsynth, StateChunkRoundTripRestoresAParameter) {
    // amsynth cannot read back its own chunk while the preset name is empty (the name's
    // field then swallows the first parameter line), so start from a named factory preset.
    plugin_->setProgram(5);
    ASSERT_FALSE(plugin_->programName().empty());
    ASSERT_TRUE(plugin_->setParameter(0, 0.3f));
    const std::vector<uint8_t> saved = plugin_->getChunk();
    ASSERT_FALSE(saved.empty());
    ASSERT_TRUE(plugin_->setParameter(0, 0.9f));
    plugin_->setChunk(saved);
    EXPECT_NEAR(plugin_->getParameter(0), 0.3f, 1e-3f);
    EXPECT_FALSE(plugin_->getChunk().empty());
}

}  // namespace
