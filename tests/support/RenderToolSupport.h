// Running velmora-render from a test, writing MIDI files for it and reading back its audio
// files (libsndfile). Test thread only.
#pragma once

#include <sndfile.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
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

// Starts the tool with `args`, its stdout and stderr caught in files under `folder` and its
// stdin read from `stdinPath` when given. Entries of `extraEnvironment` ("NAME=value")
// replace those of this process. The process id, or -1.
inline pid_t startRenderTool(const std::vector<std::string>& args, const std::filesystem::path& folder,
                             const std::vector<std::string>& extraEnvironment = {},
                             const std::filesystem::path& stdinPath = {}) {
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
    const std::string inPath = stdinPath.empty() ? std::string("/dev/null") : stdinPath.string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for a started tool and collects what it wrote.
inline ToolRun finishRenderTool(pid_t pid, const std::filesystem::path& folder) {
    ToolRun run;
    if (pid > 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    run.out = readWhole(folder / "tool.out");
    run.err = readWhole(folder / "tool.err");
    return run;
}

inline ToolRun runRenderTool(const std::vector<std::string>& args, const std::filesystem::path& folder,
                             const std::vector<std::string>& extraEnvironment = {},
                             const std::filesystem::path& stdinPath = {}) {
    return finishRenderTool(startRenderTool(args, folder, extraEnvironment, stdinPath), folder);
}

struct MidiFileEvent {
    int pulses = 0;
    std::vector<uint8_t> bytes;  // a channel message, a meta event (FF ...) or sysex (F0 ... F7)
};

// One track at `ppqn` pulses per quarter note; 120 BPM until a tempo event says otherwise.
// Events are stored in time order; a sysex event is written with its length after the F0.
inline bool writeMidiFile(const std::filesystem::path& path, int ppqn, std::vector<MidiFileEvent> events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const MidiFileEvent& a, const MidiFileEvent& b) { return a.pulses < b.pulses; });
    const auto quantity = [](std::string& out, uint32_t value) {
        char groups[5];
        int count = 0;
        do {
            groups[count++] = static_cast<char>(value & 0x7F);
            value >>= 7;
        } while (value != 0);
        while (count-- > 0) out += static_cast<char>(groups[count] | (count > 0 ? 0x80 : 0));
    };
    std::string track;
    int previous = 0;
    for (const MidiFileEvent& e : events) {
        quantity(track, static_cast<uint32_t>(e.pulses - previous));
        previous = e.pulses;
        if (!e.bytes.empty() && e.bytes[0] == 0xF0) {
            track += '\xF0';
            quantity(track, static_cast<uint32_t>(e.bytes.size() - 1));
            track.append(e.bytes.begin() + 1, e.bytes.end());
        } else {
            track.append(e.bytes.begin(), e.bytes.end());
        }
    }
    track += std::string("\0\xFF\x2F\0", 4);
    const auto bigEndian = [](uint32_t value, int bytes) {
        std::string out;
        for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(value >> (8 * i));
        return out;
    };
    std::ofstream out(path, std::ios::binary);
    out << "MThd" << bigEndian(6, 4) << bigEndian(0, 2) << bigEndian(1, 2) << bigEndian(static_cast<uint32_t>(ppqn), 2)
        << "MTrk" << bigEndian(static_cast<uint32_t>(track.size()), 4) << track;
    return static_cast<bool>(out);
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
