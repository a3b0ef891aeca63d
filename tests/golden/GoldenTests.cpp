// The reference renders, bit for bit: each case is rendered through the built module and
// its samples compared with the stored record (hash of every sample; three windows for the
// report). A difference means the sound changed. After a deliberate change of the sound,
// regenerate the records with
//     cmake --build --preset default --target velmora-golden-regenerate
// and say in the commit why the sound changed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "GoldenCase.h"
#include "GoldenRecord.h"
#include "GoldenRender.h"
#include "host/VstModule.h"

namespace {

std::string referencePath(const std::string& folder, const std::string& name) {
    return folder + "/" + name + ".golden";
}

// Where the two records differ, in the stored windows.
std::string describeDifference(const GoldenRecord& now, const GoldenRecord& reference) {
    std::ostringstream text;
    text << "hash " << std::hex << now.hash << " instead of " << reference.hash << std::dec;
    for (size_t w = 0; w < std::min(now.windows.size(), reference.windows.size()); ++w) {
        const GoldenWindow& a = now.windows[w];
        const GoldenWindow& b = reference.windows[w];
        double maxError = 0.0;
        int64_t first = -1;
        for (size_t i = 0; i < a.left.size() && i < b.left.size(); ++i) {
            const double e = std::max(std::fabs(double(a.left[i]) - b.left[i]), std::fabs(double(a.right[i]) - b.right[i]));
            if (e > 0.0 && first < 0) first = static_cast<int64_t>(a.startFrame + i);
            maxError = std::max(maxError, e);
        }
        text << "; window at frame " << a.startFrame << ": ";
        if (first < 0)
            text << "identical";
        else
            text << "first difference at frame " << first << ", largest " << maxError;
    }
    return text.str();
}

class GoldenRenders : public testing::TestWithParam<size_t> {};

TEST_P(GoldenRenders, MatchTheirReference) {
    const GoldenCase& c = goldenCases()[GetParam()];
    std::string error;
    std::shared_ptr<VstModule> module = VstModule::load(VELMORA_MODULE_PATH, error);
    ASSERT_TRUE(module) << error;
    GoldenRender render;
    ASSERT_TRUE(renderCase(*module, c, render, error)) << error;
    ASSERT_EQ(render.left.size(), static_cast<size_t>(c.frames));

    // A reference is worth keeping only if it plays: finite and audible.
    float peak = 0.0f;
    for (const std::vector<float>* channel : {&render.left, &render.right}) {
        for (float s : *channel) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
        }
    }
    EXPECT_GT(peak, 0.01f);

    const GoldenRecord now = makeRecord(render.left, render.right, static_cast<uint32_t>(c.sampleRateHz));
    if (const char* writeDir = std::getenv("VELMORA_GOLDEN_WRITE_DIR")) {
        ASSERT_TRUE(writeRecord(referencePath(writeDir, c.name), now, error)) << error;
        GTEST_SKIP() << "wrote " << referencePath(writeDir, c.name);
    }
    const std::optional<GoldenRecord> reference = readRecord(referencePath(VELMORA_GOLDEN_DIR, c.name), error);
    ASSERT_TRUE(reference) << error
                           << "; regenerate with: cmake --build --preset default --target velmora-golden-regenerate";
    ASSERT_EQ(now.frames, reference->frames);
    ASSERT_EQ(now.sampleRateHz, reference->sampleRateHz);
    EXPECT_EQ(now.hash, reference->hash) << describeDifference(now, *reference);
}

std::string caseName(const testing::TestParamInfo<size_t>& info) { return goldenCases()[info.param].name; }

INSTANTIATE_TEST_SUITE_P(Cases, GoldenRenders, testing::Range<size_t>(0, goldenCases().size()), caseName);

// The record format keeps what the comparison needs: a render read back equals itself, and
// one changed sample anywhere changes the hash.
TEST(GoldenRecord, RoundTripsAndNoticesOneChangedSample) {
    std::vector<float> left(3000), right(3000);
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] = std::sin(0.01f * static_cast<float>(i));
        right[i] = -left[i];
    }
    const GoldenRecord record = makeRecord(left, right, 44100);
    const std::string path = std::string(VELMORA_GOLDEN_SCRATCH_DIR) + "/roundtrip.golden";
    std::string error;
    ASSERT_TRUE(writeRecord(path, record, error)) << error;
    const std::optional<GoldenRecord> back = readRecord(path, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->hash, record.hash);
    ASSERT_EQ(back->windows.size(), 3u);
    EXPECT_EQ(back->windows[2].right, record.windows[2].right);

    right[1234] = std::nextafter(right[1234], 1.0f);
    EXPECT_NE(hashChannels(left, right), record.hash);
}

}  // namespace
