// velmora-render end to end: MIDI files and note lists rendered through amsynth and the
// probe into WAV files that are read back and measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ForeignLeakPause.h"
#include "ProbeProtocol.h"
#include "support/RenderToolSupport.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kAmsynthPath = "/usr/lib/vst/amsynth_vst.so";

fs::path testFolder(const std::string& name) {
    const fs::path folder = fs::path(VELMORA_TEST_OUTPUT_DIR) / "render-tool" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// The linear value the tool printed after "<name>: ... dBFS (".
double printedLinear(const std::string& out, const std::string& name) {
    const size_t line = out.find(name + ": ");
    const size_t open = out.find('(', line);
    if (line == std::string::npos || open == std::string::npos) return -1.0;
    return std::strtod(out.c_str() + open + 1, nullptr);
}

TEST(RenderTool, RendersAMidiFileThroughAmsynthAndReportsItsLevels) {
    if (!fs::exists(kAmsynthPath)) GTEST_SKIP() << kAmsynthPath << " is not installed (Debian package amsynth)";
    const fs::path folder = testFolder("amsynth");
    // At 96 pulses per quarter and 120 BPM a pulse is 1/192 s; the last event is at 1.5 s.
    ASSERT_TRUE(writeMidiFile(folder / "tune.mid", 96,
                              {{0, {0xC0, 3}},
                               {0, {0x90, 57, 100}},
                               {48, {0xB0, 1, 64}},
                               {96, {0x80, 57, 0}},
                               {96, {0x90, 64, 90}},
                               {144, {0xE0, 0, 80}},
                               {192, {0xD0, 50}},
                               {288, {0x80, 64, 0}}}));
    const fs::path wavPath = folder / "tune.wav";
    const ToolRun run = runRenderTool({"--plugin", kAmsynthPath, "--rate", "48000", "--tail", "0.5",
                                       (folder / "tune.mid").string(), "-o", wavPath.string()},
                                      folder, {kForeignLeaksIgnoredEnvironment});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    Wav wav;
    ASSERT_TRUE(readWav(wavPath, wav));
    EXPECT_EQ(wav.sampleRateHz, 48000);
    ASSERT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    EXPECT_EQ(wav.samples[0].size(), 96000u);  // 1.5 s of file and 0.5 s of tail

    double peak = 0.0;
    double sumOfSquares = 0.0;
    for (const std::vector<float>& channel : wav.samples)
        for (float s : channel) {
            peak = std::max(peak, std::fabs(static_cast<double>(s)));
            sumOfSquares += static_cast<double>(s) * s;
        }
    const double rms = std::sqrt(sumOfSquares / (2.0 * 96000.0));
    EXPECT_GT(peak, 0.01) << "the render is silent";
    // The printed levels are the file's.
    EXPECT_NEAR(printedLinear(run.out, "peak"), peak, 1e-5) << run.out;
    EXPECT_NEAR(printedLinear(run.out, "RMS"), rms, 1e-5) << run.out;
    EXPECT_NE(run.out.find("dBFS"), std::string::npos);
    EXPECT_NE(run.out.find("real-time factor: "), std::string::npos) << run.out;
}

// The probe plays an impulse at every event it gets, so the file shows where each message
// landed: on its sample, after the tempo change, with sysex and meta events left out.
TEST(RenderTool, PlacesEveryChannelMessageOnItsSampleThroughTheTempoMap) {
    const fs::path folder = testFolder("tempo-map");
    // 480 pulses per quarter: 120 BPM to pulse 960 (1 s), then 60 BPM (a quarter per second).
    ASSERT_TRUE(writeMidiFile(folder / "tempo.mid", 480,
                              {{240, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}},
                               {300, {0xFF, 0x01, 0x04, 't', 'e', 'x', 't'}},
                               {480, {0x90, 60, 127}},
                               {960, tempoEvent(1000000)},
                               {1440, {0x80, 60, 0}},
                               {1680, {0xE1, 0, 70}},
                               {1920, {0xB0, 7, 100}},
                               {2160, {0xC2, 9}},
                               {2400, {0xD3, 20}},
                               {2640, {0xA0, 60, 30}}}));
    const fs::path wavPath = folder / "tempo.wav";
    const ToolRun run = runRenderTool({"--plugin", VELMORA_PROBE_PATH, "--block", "100", "--tail", "0.25",
                                       "--set", "0=0.25", (folder / "tempo.mid").string(), "-o", wavPath.string()},
                                      folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Wav wav;
    ASSERT_TRUE(readWav(wavPath, wav));
    ASSERT_EQ(wav.channels, 2);
    // The file ends at 4.5 s (pulse 2640), then the tail.
    ASSERT_EQ(wav.samples[0].size(), static_cast<size_t>(std::llround(4.75 * 44100)));

    std::vector<float> expected(wav.samples[0].size(), 0.0f);
    expected[22050] = 1.0f;  // the note-on at 0.5 s, velocity 127
    for (double seconds : {2.0, 2.5, 3.0, 3.5, 4.0, 4.5})
        expected[static_cast<size_t>(std::llround(seconds * 44100))] = probe::kOtherImpulse;
    for (size_t f = 0; f < expected.size(); ++f) {
        ASSERT_EQ(wav.samples[0][f], expected[f]) << "frame " << f;
        ASSERT_EQ(wav.samples[1][f], 0.25f) << "--set 0=0.25 reaches parameter 0; frame " << f;
    }
}

TEST(RenderTool, NoteListsRenderExactlyTheGivenLengthAtAnyBlockSize) {
    const fs::path folder = testFolder("notes");
    std::vector<Wav> renders;
    for (const char* block : {"1", "441", "100000"}) {
        const fs::path wavPath = folder / (std::string("notes-") + block + ".wav");
        const ToolRun run = runRenderTool({"--plugin", VELMORA_PROBE_PATH, "--block", block, "--length", "1",
                                           "--notes", "60:127:0:0.5, 62:64:0.25:1", "-o", wavPath.string()},
                                          folder);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        Wav wav;
        ASSERT_TRUE(readWav(wavPath, wav));
        ASSERT_EQ(wav.samples[0].size(), 44100u) << "block " << block;
        renders.push_back(wav);
    }
    std::vector<float> expected(44100, 0.0f);
    expected[0] = 1.0f;
    expected[11025] = 64.0f / 127.0f;
    expected[22050] = probe::kOtherImpulse;  // note 60 released; note 62's end is past the length
    EXPECT_EQ(renders[0].samples[0], expected);
    EXPECT_EQ(renders[1].samples[0], expected);
    EXPECT_EQ(renders[2].samples[0], expected);
}

TEST(RenderTool, RefusesBadInputWithAClearMessageAndNoFile) {
    const fs::path folder = testFolder("errors");
    std::ofstream(folder / "text.mid") << "not a MIDI file\n";
    // A header that promises one track, and a track chunk cut off inside its length.
    std::ofstream(folder / "cut.mid", std::ios::binary).write("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0", 18);
    const std::string out = (folder / "out.wav").string();
    const std::string probe = VELMORA_PROBE_PATH;
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--bogus", "--notes", "60:1:0:1", "-o", out}, "unknown option \"--bogus\""},
        {{"--block", "0", "--notes", "60:1:0:1", "-o", out}, "--block wants a whole number of frames from 1 to 100000"},
        {{"--block", "100001", "--notes", "60:1:0:1", "-o", out}, "--block wants"},
        {{"--rate", "44.1k", "--notes", "60:1:0:1", "-o", out}, "--rate wants"},
        {{"--set", "3", "--notes", "60:1:0:1", "-o", out}, "--set wants INDEX=VALUE"},
        {{"--set=0=1.5", "--notes", "60:1:0:1", "-o", out}, "--set wants INDEX=VALUE"},
        {{"--length", "-1", "--notes", "60:1:0:1", "-o", out}, "--length wants"},
        {{"--notes", "60:100", "-o", out}, "\"60:100\" is not key:velocity:start:duration"},
        {{"--notes", "128:100:0:1", "-o", out}, "the key must be 0..127"},
        {{"--notes", "60:100:0:0", "-o", out}, "the duration must be above 0"},
        {{"--notes", "60:1:0:1", (folder / "text.mid").string(), "-o", out}, "either a MIDI file or --notes"},
        {{"-o", out}, "nothing to render"},
        {{"--notes", "60:1:0:1"}, "no output file"},
        {{"--rate"}, "--rate needs a value"},
        {{(folder / "missing.mid").string(), "-o", out}, "MIDI file not found"},
        {{"--plugin", probe, (folder / "text.mid").string(), "-o", out},
         "as a Standard MIDI File (MThd signature not found"},
        {{"--plugin", probe, (folder / "cut.mid").string(), "-o", out}, "declares 1 tracks but only 0 could be read"},
        {{"--plugin", VELMORA_BROKEN_NULL_PATH, "--notes", "60:1:0:1", "-o", out}, "returned no effect"},
        {{"--plugin", (folder / "none.so").string(), "--notes", "60:1:0:1", "-o", out}, "plug-in not found"},
        {{"--plugin", probe, "--set", "4=0.5", "--notes", "60:1:0:1", "-o", out}, "the plug-in has 4 parameters"},
        {{"--plugin", probe, "--notes", "60:1:0:1", "-o", (folder / "no-folder" / "x.wav").string()}, "cannot write"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runRenderTool(c.args, folder);
        EXPECT_NE(run.exitCode, 0) << c.message;
        EXPECT_NE(run.err.find("velmora-render: error: " ), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << "wanted: " << c.message << "\ngot: " << run.err;
        EXPECT_FALSE(fs::exists(out)) << c.message;
    }

    const ToolRun help = runRenderTool({"--help"}, folder);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--notes LIST"), std::string::npos);
}

}  // namespace
