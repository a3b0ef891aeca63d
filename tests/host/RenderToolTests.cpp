// velmora-render end to end: MIDI files and note lists rendered through amsynth and the
// probe into WAV files that are read back and measured.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "ForeignLeakPause.h"
#include "ProbeProtocol.h"
#include "support/RenderToolSupport.h"

namespace {

namespace fs = std::filesystem;
// Fixed install location. The amsynth test is skipped when no file is there.
constexpr const char* kAmsynthPath = "/usr/lib/vst/amsynth_vst.so";

fs::path testFolder(const std::string& name) {
    const fs::path folder = fs::path(VELMORA_TEST_OUTPUT_DIR) / "render-tool" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// The linear value the tool printed after "<name>: ... dBFS (".
double dbfs(double linear) { return 20.0 * std::log10(linear); }

// Finds "name: ", then the first "(" after it, and parses the number that follows; it returns -1
// when either is missing. For example, "peak: -6.02 dBFS (0.5)" gives 0.5.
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
    // The fixed 48000 Hz rate and 0.5 s tail give a known file length. This run also passes the
    // environment entry from ForeignLeakPause.h.
    const ToolRun run = runRenderTool({"--plugin", kAmsynthPath, "--rate", "48000", "--tail", "0.5",
                                       (folder / "tune.mid").string(), "-o", wavPath.string()},
                                      folder, {kForeignLeaksIgnoredEnvironment});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    Wav wav;
    ASSERT_TRUE(readWav(wavPath, wav));
    EXPECT_EQ(wav.sampleRateHz, 48000);
    ASSERT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    // 1.5 s plus 0.5 s is 2 s, and 2 s at 48000 Hz is 96000 frames per channel.
    EXPECT_EQ(wav.samples[0].size(), 96000u);  // 1.5 s of file and 0.5 s of tail

    double peak = 0.0;
    double sumOfSquares = 0.0;
    // The peak and the sum of squares are taken over both channels together, as one set of
    // samples.
    for (const std::vector<float>& channel : wav.samples)
        for (float s : channel) {
            peak = std::max(peak, std::fabs(static_cast<double>(s)));
            sumOfSquares += static_cast<double>(s) * s;
        }
    // The RMS divides by every sample of both channels: 2 × 96000.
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
    // At 120 BPM a pulse is 1/960 s, so pulse 480 is 0.5 s, frame 22050. With 100-frame blocks
    // this falls 50 frames into a block, so the offset within the block is checked too.
    expected[22050] = 1.0f;  // the note-on at 0.5 s, velocity 127
    // After the tempo change at pulse 960 (1 s), each pulse is 1/480 s: pulse 1440 is 2 s, 1680 is
    // 2.5 s, and so on to 2640 at 4.5 s. The sysex at pulse 240, the meta event at 300 and the
    // tempo event itself make no impulse.
    for (double seconds : {2.0, 2.5, 3.0, 3.5, 4.0, 4.5})
        expected[static_cast<size_t>(std::llround(seconds * 44100))] = probe::kOtherImpulse;
    // Every frame is compared exactly, so a stray or misplaced impulse anywhere fails the test.
    for (size_t f = 0; f < expected.size(); ++f) {
        ASSERT_EQ(wav.samples[0][f], expected[f]) << "frame " << f;
        // Channel 1 carries parameter 0's value on every frame.
        ASSERT_EQ(wav.samples[1][f], 0.25f) << "--set 0=0.25 reaches parameter 0; frame " << f;
    }
}

TEST(RenderTool, NoteListsRenderExactlyTheGivenLengthAtAnyBlockSize) {
    const fs::path folder = testFolder("notes");
    std::vector<Wav> renders;
    // One frame per call; 441, which divides 44100 into 100 blocks; and 100000, more than the
    // whole render and the largest block the tool accepts.
    for (const char* block : {"1", "441", "100000"}) {
        const fs::path wavPath = folder / (std::string("notes-") + block + ".wav");
        const ToolRun run = runRenderTool({"--plugin", VELMORA_PROBE_PATH, "--block", block, "--length", "1",
                                           "--notes", "60:127:0:0.5, 62:64:0.25:1", "-o", wavPath.string()},
                                          folder);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        Wav wav;
        ASSERT_TRUE(readWav(wavPath, wav));
        // --length 1 fixes the length at 44100 frames, whatever the notes' ends are.
        ASSERT_EQ(wav.samples[0].size(), 44100u) << "block " << block;
        renders.push_back(wav);
    }
    std::vector<float> expected(44100, 0.0f);
    expected[0] = 1.0f;
    // Note 62 starts at 0.25 s, frame 11025, and its impulse is its velocity over 127.
    expected[11025] = 64.0f / 127.0f;
    // Note 60 starts at 0 and lasts 0.5 s, so its release lands on frame 22050. Note 62 would end
    // at 1.25 s.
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
    // Cut inside a note-on; a track longer than the file; a data byte with no status before it.
    std::ofstream(folder / "cut-event.mid", std::ios::binary).write("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\3\0\x90\x3c", 25);
    // The byte counts are given explicitly because these literals contain zero bytes, which would
    // end a C string early.
    std::ofstream(folder / "long.mid", std::ios::binary).write("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\x64\0\x90\x3c\x40", 26);
    std::ofstream(folder / "no-status.mid", std::ios::binary).write("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\3\0\x3c\x40", 25);
    // No failing case may create this file. Its absence is checked after each case.
    const std::string out = (folder / "out.wav").string();
    const std::string probe = VELMORA_PROBE_PATH;
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each case pairs the arguments with a fragment that must appear in standard error. Cases
    // without --plugin rely on the tool's default plug-in wherever they get that far.
    const Case cases[] = {
        {{"--bogus", "--notes", "60:1:0:1", "-o", out}, "unknown option \"--bogus\""},
        {{"--block", "0", "--notes", "60:1:0:1", "-o", out}, "--block wants a whole number of frames from 1 to 100000"},
        {{"--block", "100001", "--notes", "60:1:0:1", "-o", out}, "--block wants"},
        {{"--rate", "44.1k", "--notes", "60:1:0:1", "-o", out}, "--rate wants"},
        {{"--set", "3", "--notes", "60:1:0:1", "-o", out}, "--set wants INDEX=VALUE"},
        {{"--set", "vcffreq=200", "--notes", "60:1:0:1", "-o", out}, "vcffreq takes a whole panel value from 0 to 127"},
        {{"--set", "brightness=3", "--notes", "60:1:0:1", "-o", out}, "no parameter \"brightness\"; the keys are:"},
        {{"--set", "70=0.5", "--notes", "60:1:0:1", "-o", out}, "parameter 70 holds no value; the parameters are:"},
        {{"--notes", "60:1:0:1", "-o", (folder / "out.mp3").string()}, "from its extension \".mp3\": use .wav"},
        {{"--patch", (folder / "none.repatch").string(), "--notes", "60:1:0:1", "-o", out}, "cannot open the patch file"},
        {{"--plugin", probe, "--patch", (folder / "none.repatch").string(), "--notes", "60:1:0:1", "-o", out},
         "--patch loads Velmora patch files"},
        {{"--plugin", probe, "--rate", "1536000", "--length", "700", "--notes", "60:1:0:1", "-o",
          (folder / "big.aiff").string()}, "more than AIFF, 32-bit float can hold"},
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
        {{"--plugin", probe, (folder / "cut.mid").string(), "-o", out}, "cut.mid is damaged: it declares 1 tracks but only 0"},
        {{"--plugin", probe, (folder / "cut-event.mid").string(), "-o", out},
         "cut-event.mid is damaged: track 1, byte 23: a channel message is cut off"},
        {{"--plugin", probe, (folder / "long.mid").string(), "-o", out}, "declares 100 bytes but only 4 follow"},
        {{"--plugin", probe, (folder / "no-status.mid").string(), "-o", out}, "a data byte with no status byte"},
        {{"--plugin", VELMORA_BROKEN_NULL_PATH, "--notes", "60:1:0:1", "-o", out}, "returned no effect"},
        {{"--plugin", (folder / "none.so").string(), "--notes", "60:1:0:1", "-o", out}, "plug-in not found"},
        {{"--plugin", probe, "--set", "4=0.5", "--notes", "60:1:0:1", "-o", out}, "the plug-in has 4 parameters"},
        {{"--plugin", probe, "--notes", "60:1:0:1", "-o", (folder / "no-folder" / "x.wav").string()}, "cannot write"},
    };
    // Each case must exit non-zero, print the tool's error prefix and the expected fragment, and
    // leave no output file behind.
    for (const Case& c : cases) {
        const ToolRun run = runRenderTool(c.args, folder);
        EXPECT_NE(run.exitCode, 0) << c.message;
        EXPECT_NE(run.err.find("velmora-render: error: " ), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << "wanted: " << c.message << "\ngot: " << run.err;
        EXPECT_FALSE(fs::exists(out)) << c.message;
    }

    // --help and --version are the only runs here that should succeed; both print to standard
    // output.
    const ToolRun help = runRenderTool({"--help"}, folder);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--notes LIST"), std::string::npos);
    const ToolRun version = runRenderTool({"--version"}, folder);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.starts_with("velmora-render ")) << version.out;
}

// Format 1 with two tracks, an unknown chunk between them and running status, from a file and
// through a pipe: the probe's impulses land where the events are.
TEST(RenderTool, ReadsLegalFilesWithUnknownChunksAndRunningStatusAlsoFromStandardInput) {
    const fs::path folder = testFolder("legal");
    const char bytes[] = "MThd\0\0\0\6\0\1\0\2\0\x60"
                         "MTrk\0\0\0\x0c\0\xff\x01\x04text\0\xff\x2f\0"
                         "XTRA\0\0\0\3abc"
                         "MTrk\0\0\0\x0f\0\x90\x3c\x7f\x60\x80\x3c\0\x60\x3e\0\0\xff\x2f\0";
    // sizeof bytes - 1 drops the zero that the literal adds at its end. write is used because the
    // bytes contain zeros.
    std::ofstream(folder / "legal.mid", std::ios::binary).write(bytes, sizeof bytes - 1);
    // 55125 = 1.25 × 44100: the last event at 1 s plus the 0.25 s tail.
    std::vector<float> expected(55125, 0.0f);  // the last event at 1 s, then the tail
    expected[0] = 1.0f;
    // The impulses fall on frames 0, 22050 and 44100, that is 0 s, 0.5 s and 1 s.
    expected[22050] = expected[44100] = probe::kOtherImpulse;
    // The second pass gives "-" as the input and feeds the same file through standard input. It
    // must produce the same samples.
    for (const bool piped : {false, true}) {
        const fs::path wavPath = folder / "legal.wav";
        const std::string input = piped ? "-" : (folder / "legal.mid").string();
        const ToolRun run = runRenderTool({"--plugin", VELMORA_PROBE_PATH, "--tail", "0.25", input, "-o", wavPath.string()},
                                          folder, {}, piped ? folder / "legal.mid" : fs::path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        Wav wav;
        ASSERT_TRUE(readWav(wavPath, wav));
        EXPECT_EQ(wav.samples[0], expected) << (piped ? "from standard input" : "from the file");
    }
}

TEST(RenderTool, WritesTheFormatTheExtensionNames) {
    const fs::path folder = testFolder("formats");
    const std::pair<const char*, int> cases[] = {
        {"a.wav", SF_FORMAT_WAV}, {"a.flac", SF_FORMAT_FLAC}, {"a.ogg", SF_FORMAT_OGG}, {"a.AIF", SF_FORMAT_AIFF}};
    for (const auto& [name, type] : cases) {
        const ToolRun run = runRenderTool({"--plugin", VELMORA_PROBE_PATH, "--notes", "60:100:0:0.5", "-o",
                                           (folder / name).string()}, folder);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        Wav wav;
        ASSERT_TRUE(readWav(folder / name, wav)) << name;
        // TYPEMASK keeps only the container type and leaves out the sample encoding.
        EXPECT_EQ(wav.format & SF_FORMAT_TYPEMASK, type) << name;
    }
}

// Ctrl-C in the middle of a render: the file that was there stays, and nothing else is left.
TEST(RenderTool, AnInterruptedRenderLeavesTheExistingFileAsItWas) {
    const fs::path folder = testFolder("interrupted");
    const fs::path target = folder / "keep.wav";
    // Plain text, not a WAV, that must come through the interrupted render byte for byte.
    std::ofstream(target) << "the previous render";
    // The render writes first to a hidden file beginning ".keep.wav." next to the target. This
    // lists any such files.
    const auto unfinished = [&] {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with(".keep.wav.")) found.push_back(entry.path());
        return found;
    };
    // 86400 s rendered in one-frame blocks keeps the tool busy long enough to be interrupted.
    const pid_t pid = startRenderTool({"--plugin", VELMORA_PROBE_PATH, "--block", "1", "--length", "86400",
                                       "--notes", "60:100:0:1", "-o", target.string()}, folder);
    ASSERT_GT(pid, 0);
    // Polls for up to 500 × 20 ms = 10 s until the temporary file appears, so that SIGINT arrives
    // while the tool is writing.
    for (int i = 0; i < 500 && unfinished().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(unfinished().empty()) << "the render never started writing";
    kill(pid, SIGINT);
    const ToolRun run = finishRenderTool(pid, folder);
    // 130 is 128 plus SIGINT's number 2, the usual exit status of a process ended by Ctrl-C.
    EXPECT_EQ(run.exitCode, 130);
    EXPECT_NE(run.err.find("interrupted"), std::string::npos) << run.err;
    EXPECT_EQ(readWhole(target), "the previous render");
    // The partly written temporary file must have been removed.
    EXPECT_TRUE(unfinished().empty());
}

// Velmora's master volume glides a tenth of the way per block; the pre-roll lets it arrive
// before the first note, so a note at 0 s is as loud as one at 3 s whatever the block size.
TEST(RenderTool, TheFirstNoteSoundsAsLaterOnesAtAnyBlockSize) {
    const fs::path folder = testFolder("preroll");
    // Renders a 0.5 s note at the given start with the given block size, and returns the printed
    // peak in dB.
    const auto peak = [&](const std::string& block, const std::string& start, bool preroll) {
        std::vector<std::string> args = {"--block", block, "--notes", "60:100:" + start + ":0.5", "--tail", "0.1",
                                         "-o", (folder / "note.wav").string()};
        if (!preroll) args.push_back("--no-preroll");
        const ToolRun run = runRenderTool(args, folder);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return dbfs(printedLinear(run.out, "peak"));
    };
    // The note at 3 s is the reference, long after the volume has settled.
    const double later = peak("64", "3", true);
    EXPECT_NEAR(peak("64", "0", true), later, 0.5);
    EXPECT_NEAR(peak("4096", "0", true), later, 0.5);
    // At 44100 Hz a 0.5 s note covers only about five 4096-frame blocks, so without the pre-roll
    // its peak must fall more than 3 dB short.
    EXPECT_LT(peak("4096", "0", false), later - 3.0) << "without the pre-roll the note fades in";
}

// --patch plays a patch file or a dump, keys set parameters by panel value, and the tool says
// which patch it played.
TEST(RenderTool, PlaysTheGivenPatchAndSaysWhichOne) {
    const fs::path folder = testFolder("patch");
    const fs::path source = VELMORA_SOURCE_DIR;
    // Adds the same note, tail and output to every render, so the renders differ only in their
    // patch options.
    const auto render = [&](std::vector<std::string> args) {
        args.insert(args.end(), {"--notes", "48:100:0:0.5", "--tail", "0.1", "-o", (folder / "p.wav").string()});
        const ToolRun run = runRenderTool(args, folder);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run;
    };
    const ToolRun defaults = render({});
    EXPECT_NE(defaults.out.find("patch: the built-in defaults"), std::string::npos) << defaults.out;
    const ToolRun bell = render({"--patch", (source / "patches/BellChime1.repatch").string()});
    EXPECT_NE(bell.out.find("patch: BellChime1.repatch (from " + (source / "patches").string() + ")"),
              std::string::npos) << bell.out;
    // The bell patch must sound different from the defaults, measured by RMS.
    EXPECT_NE(printedLinear(bell.out, "RMS"), printedLinear(defaults.out, "RMS"));
    // A sysex dump from the fuzz corpus. The tool reports the tone name with its trailing spaces.
    const ToolRun dump = render({"--patch", (source / "fuzz/corpus/import_sysex/brass1.syx").string()});
    EXPECT_NE(dump.out.find("patch: tone \"Brass 1   \""), std::string::npos) << dump.out;
    const ToolRun muted = render({"--set", "mastervolume=0"});
    // mastervolume is set by its key and panel value, and 0 must give an exact zero peak.
    EXPECT_EQ(printedLinear(muted.out, "peak"), 0.0) << muted.out;
}

}  // namespace
