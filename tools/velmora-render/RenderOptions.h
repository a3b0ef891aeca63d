// Command line of velmora-render: what to render, through which plug-in, how long, into
// which file. Parsed once on the main thread before anything is loaded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A --set: "INDEX=VALUE" with a normalised value 0..1, or "KEY=VALUE" with a Velmora
// parameter key and a panel value. Checked against the plug-in once it is loaded.
struct ParameterSetting {
    std::string text;      // as given, for messages
    std::string key;       // empty when an index was given
    int32_t index = -1;
    double value = 0.0;
};

struct RenderOptions {
    std::string pluginPath;               // empty: the default Velmora module
    std::optional<std::string> patchPath; // --patch: a .repatch file or a single-tone .syx
    int32_t sampleRateHz = 44100;
    int32_t blockFrames = 512;
    std::vector<ParameterSetting> settings;
    std::optional<double> lengthSeconds;  // exact render length; default: events + tail
    double tailSeconds = 2.0;             // after the last event (or the MIDI file's end)
    std::optional<std::string> notes;     // --notes list, instead of a MIDI file
    std::optional<std::string> midiFile;  // "-": standard input
    std::string outputPath;
    bool preroll = true;                  // silent blocks before the first event
    bool help = false;
    bool version = false;
};

// Limits of the numeric options.
constexpr int32_t kMinSampleRateHz = 1;
constexpr int32_t kMaxSampleRateHz = 1536000;
constexpr int32_t kMinBlockFrames = 1;
constexpr int32_t kMaxBlockFrames = 100000;
constexpr double kMaxLengthSeconds = 24.0 * 3600.0;

// False with a one-line reason when the command line is unusable. With --help or --version,
// true and nothing else is checked.
bool parseRenderOptions(int argc, const char* const* argv, RenderOptions& options, std::string& error);

std::string renderUsage(const std::string& defaultPluginPath);
