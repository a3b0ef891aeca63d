// Replays the fuzz targets' seed corpora through the same entry functions in every build, so
// the plain and sanitizer presets run the parsers over the awkward inputs too.
#include <gtest/gtest.h>

#include <algorithm>

#include "FuzzEntries.h"
#include "PatchTestSupport.h"

namespace {

using namespace patchtest;

std::vector<std::filesystem::path> corpusFiles(const char* target) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(sourceDir() / "fuzz/corpus" / target)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

void replay(const char* target, int (*entry)(const uint8_t*, size_t)) {
    const auto files = corpusFiles(target);
    ASSERT_GE(files.size(), 3u) << target;
    testing::internal::CaptureStdout();
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        const std::vector<uint8_t> bytes = bytesOf(readFileText(file.string()));
        EXPECT_EQ(entry(bytes.data(), bytes.size()), 0);
        // Every prefix as well: truncated inputs are what damaged files look like.
        for (size_t length = 0; length < bytes.size(); length += 1 + length / 8) {
            EXPECT_EQ(entry(bytes.data(), length), 0);
        }
    }
    (void)testing::internal::GetCapturedStdout();
}

class FuzzCorpusReplay : public ::testing::Test {
protected:
    TempFolder folder;
    IsolatedFolders isolated{folder.path()};
};

TEST_F(FuzzCorpusReplay, PatchReader) { replay("patch_reader", fuzzPatchReader); }
TEST_F(FuzzCorpusReplay, SetChunk) { replay("set_chunk", fuzzSetChunk); }
TEST_F(FuzzCorpusReplay, ImportSysex) { replay("import_sysex", fuzzImportSysex); }
TEST_F(FuzzCorpusReplay, HostileHost) { replay("hostile_host", fuzzHostileHost); }

}  // namespace
