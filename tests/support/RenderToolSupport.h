// Running velmora-render from a test, writing MIDI files for it (libsmf) and reading back
// its WAV files (libsndfile). Test thread only.
#pragma once

#include <sndfile.h>
#include <smf.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;  // this process's environment, handed on to the tool

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the tool with `args`, its stdout and stderr caught in files under `folder`. Entries
// of `extraEnvironment` ("NAME=value") replace those of this process.
inline ToolRun runRenderTool(const std::vector<std::string>& args, const std::filesystem::path& folder,
                             const std::vector<std::string>& extraEnvironment = {}) {
    std::vector<std::string> all = {VELMORA_RENDER_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = extraEnvironment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        bool replaced = false;
        for (const std::string& extra : extraEnvironment)
            replaced = replaced || text.substr(0, text.find('=') + 1) == extra.substr(0, extra.find('=') + 1);
        if (!replaced) environment.emplace_back(text);
    }
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string outPath = (folder / "tool.out").string();
    const std::string errPath = (folder / "tool.err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ToolRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = readWhole(outPath);
    run.err = readWhole(errPath);
    return run;
}

struct MidiFileEvent {
    int pulses = 0;
    std::vector<uint8_t> bytes;  // a channel message, a meta event (FF ...) or sysex (F0 ... F7)
};

// One track at `ppqn` pulses per quarter note; 120 BPM until a tempo event says otherwise.
inline bool writeMidiFile(const std::filesystem::path& path, int ppqn, const std::vector<MidiFileEvent>& events) {
    smf_t* smf = smf_new();
    if (smf == nullptr || smf_set_ppqn(smf, ppqn) != 0) return false;
    smf_track_t* track = smf_track_new();
    smf_add_track(smf, track);
    for (const MidiFileEvent& e : events) {
        std::vector<uint8_t> bytes = e.bytes;
        smf_event_t* event = smf_event_new_from_pointer(bytes.data(), static_cast<int>(bytes.size()));
        if (event == nullptr) return false;
        smf_track_add_event_pulses(track, event, e.pulses);
    }
    const bool saved = smf_save(smf, path.string().c_str()) == 0;
    smf_delete(smf);
    return saved;
}

// A tempo change: microseconds per quarter note.
inline std::vector<uint8_t> tempoEvent(int microsecondsPerQuarter) {
    return {0xFF, 0x51, 0x03, static_cast<uint8_t>(microsecondsPerQuarter >> 16),
            static_cast<uint8_t>(microsecondsPerQuarter >> 8), static_cast<uint8_t>(microsecondsPerQuarter)};
}

struct Wav {
    int sampleRateHz = 0;
    int channels = 0;
    int format = 0;
    std::vector<std::vector<float>> samples;  // per channel
};

inline bool readWav(const std::filesystem::path& path, Wav& wav) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.string().c_str(), SFM_READ, &info);
    if (file == nullptr) return false;
    wav.sampleRateHz = info.samplerate;
    wav.channels = info.channels;
    wav.format = info.format;
    std::vector<float> interleaved(static_cast<size_t>(info.frames * info.channels));
    const sf_count_t read = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    wav.samples.assign(static_cast<size_t>(info.channels), std::vector<float>(static_cast<size_t>(read)));
    for (sf_count_t f = 0; f < read; ++f)
        for (int c = 0; c < info.channels; ++c)
            wav.samples[static_cast<size_t>(c)][static_cast<size_t>(f)] =
                interleaved[static_cast<size_t>(f * info.channels + c)];
    return read == info.frames;
}
