// Parsing of velmora-render's command line; see RenderOptions.h.
#include "RenderOptions.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "tools/common/CommandLine.h"

namespace {

// Serves --length (zeroAllowed false) and --tail (true). It accepts only finite values from 0, or
// above 0, up to kMaxLengthSeconds (86400), and writes `out` only on success.
bool parseSeconds(std::string_view option, std::string_view text, double& out, bool zeroAllowed, std::string& error) {
    double seconds = 0.0;
    if (!parseNumber(text, seconds) || !std::isfinite(seconds) || seconds < 0.0 || (!zeroAllowed && seconds == 0.0) ||
        seconds > kMaxLengthSeconds) {
        error = std::string(option) + " wants a number of seconds" + (zeroAllowed ? " from 0" : " above 0") +
                " up to 86400, not \"" + std::string(text) + "\"";
        return false;
    }
    out = seconds;
    return true;
}

// Splits at the first '=' only. Text without one has an empty target and an empty value, and so
// fails.
bool parseSetting(std::string_view text, ParameterSetting& out, std::string& error) {
    const size_t equals = text.find('=');
    out.text = std::string(text);
    const std::string_view target = text.substr(0, equals == std::string_view::npos ? 0 : equals);
    const std::string_view value = equals == std::string_view::npos ? std::string_view() : text.substr(equals + 1);
    // A leading digit picks the index form, as in "12=0.25"; anything else is a key, as in
    // "vcffreq=70".
    const bool byIndex = !target.empty() && std::isdigit(static_cast<unsigned char>(target[0]));
    // The index form needs its value in 0..1 here. The key form accepts any finite number, because
    // its range comes from the key's table row and is checked by resolveSettings once the plug-in
    // is loaded.
    const bool valid = byIndex ? parseNumber(target, out.index) && parseNumber(value, out.value) &&
                                     out.value >= 0.0 && out.value <= 1.0
                               : !target.empty() && parseNumber(value, out.value) && std::isfinite(out.value);
    if (!valid) {
        error = "--set wants INDEX=VALUE with a parameter index and a value from 0 to 1, or KEY=VALUE with a "
                "parameter key and a panel value (vcffreq=70), not \"" + std::string(text) + "\"";
        return false;
    }
    // Index settings keep `key` empty, which is how resolveSettings tells the two forms apart.
    if (byIndex) return true;
    out.key = std::string(target);
    return true;
}

}  // namespace

// Starts from defaults, so nothing from an earlier call remains. Options and the file name may
// come in any order; a later value of an option replaces an earlier one, except --set, which
// accumulates.
bool parseRenderOptions(int argc, const char* const* argv, RenderOptions& options, std::string& error) {
    options = RenderOptions{};
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // A bare "-" and every argument after "--" are positional. "-" names standard input as the
        // MIDI file, and "--" lets a file name start with '-'.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            if (options.midiFile) {
                error = "only one MIDI file can be rendered, got \"" + *options.midiFile + "\" and \"" +
                        std::string(arg) + "\"";
                return false;
            }
            options.midiFile = std::string(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Returns before the checks at the end, so "--help" alone succeeds. Arguments after it are
        // never examined, but a bad argument before it has already failed.
        if (arg == "-h" || arg == "--help") {
            options.help = true;
            return true;
        }
        if (arg == "--version") {
            options.version = true;
            return true;
        }
        if (arg == "--no-preroll") {
            options.preroll = false;
            continue;
        }

        // Options with a value take it as the next argument or after '='.
        static constexpr std::string_view kValued[] = {"--plugin", "--patch", "--rate",  "--block", "--set",
                                                       "--length", "--tail",  "--notes", "-o",      "--output"};
        ValuedOption option;
        if (!readValuedOption(argc, argv, i, kValued, option, error)) return false;
        const std::string_view name = option.name;
        const std::optional<std::string_view> value = option.value;

        if (name == "--plugin") {
            options.pluginPath = std::string(*value);
        } else if (name == "--patch") {
            options.patchPath = std::string(*value);
        } else if (name == "--rate") {
            // The sample rate must lie within kMinSampleRateHz..kMaxSampleRateHz, 1..1536000 Hz.
            if (!parseNumber(*value, options.sampleRateHz) || options.sampleRateHz < kMinSampleRateHz ||
                options.sampleRateHz > kMaxSampleRateHz) {
                error = "--rate wants a whole number of Hz from 1 to 1536000, not \"" + std::string(*value) + "\"";
                return false;
            }
        } else if (name == "--block") {
            // The block size must lie within kMinBlockFrames..kMaxBlockFrames, 1..100000 frames.
            if (!parseNumber(*value, options.blockFrames) || options.blockFrames < kMinBlockFrames ||
                options.blockFrames > kMaxBlockFrames) {
                error = "--block wants a whole number of frames from 1 to 100000, not \"" + std::string(*value) + "\"";
                return false;
            }
        } else if (name == "--set") {
            ParameterSetting setting;
            if (!parseSetting(*value, setting, error)) return false;
            options.settings.push_back(setting);
        } else if (name == "--length") {
            // Goes through a local, so the optional length is set only when the value is valid.
            // --tail below writes straight into its field, because parseSeconds leaves it alone on
            // failure.
            double seconds = 0.0;
            if (!parseSeconds(name, *value, seconds, false, error)) return false;
            options.lengthSeconds = seconds;
        } else if (name == "--tail") {
            if (!parseSeconds(name, *value, options.tailSeconds, true, error)) return false;
        } else if (name == "--notes") {
            options.notes = std::string(*value);
        } else {
            // The only names in kValued left for this branch are -o and --output.
            options.outputPath = std::string(*value);
        }
    }

    // Exactly one source of notes is required: a MIDI file or --notes.
    if (options.notes && options.midiFile) {
        error = "give either a MIDI file or --notes, not both";
        return false;
    }
    if (!options.notes && !options.midiFile) {
        error = "nothing to render: give a MIDI file or --notes";
        return false;
    }
    // The output path is required; its extension is checked against the supported formats later,
    // in main.
    if (options.outputPath.empty()) {
        error = "no output file: give -o FILE.wav (or .flac, .ogg, .aiff)";
        return false;
    }
    return true;
}

// The ranges and defaults in this text repeat the constants and initialisers in RenderOptions.h,
// so the two must be changed together.
std::string renderUsage(const std::string& defaultPluginPath) {
    return "Usage: velmora-render [options] (MIDI-FILE | - | --notes LIST) -o FILE\n"
           "Renders a Standard MIDI File (\"-\": from standard input), or a list of notes, through\n"
           "a VST 2.4 instrument into a stereo audio file.\n"
           "\n"
           "  --plugin PATH        VST 2.4 module (default: " + defaultPluginPath + ")\n"
           "  --patch FILE         Velmora only: play this .repatch file or single-tone .syx dump\n"
           "                       instead of the default patch\n"
           "  --set KEY=VALUE      Velmora only: set a parameter by its key to a panel value, as\n"
           "                       'velmora-patch show' lists them (--set vcffreq=70); repeatable\n"
           "  --set INDEX=VALUE    set a parameter by index to a normalised value 0..1; repeatable\n"
           "  --rate HZ            sample rate, 1..1536000 (default 44100)\n"
           "  --block FRAMES       frames per processing block, 1..100000 (default 512)\n"
           "  --length SECONDS     render exactly this long (default: to the end of the MIDI\n"
           "                       file or the last note, plus the tail)\n"
           "  --tail SECONDS       release tail after the last event (default 2)\n"
           "  --notes LIST         notes instead of a MIDI file: key:velocity:start:duration\n"
           "                       items, comma-separated, times in seconds, e.g.\n"
           "                       \"60:100:0:1,64:100:0.5:1\"\n"
           "  --no-preroll         start rendering at once; by default silent blocks run first\n"
           "                       so the plug-in has settled, as in a host, before the first note\n"
           "  -o, --output FILE    the file to write; its extension picks the format: .wav\n"
           "                       (32-bit float, RF64 beyond 4 GiB), .flac (24-bit), .ogg\n"
           "                       (Vorbis), .aiff or .aif (32-bit float). An existing file is\n"
           "                       replaced only when the render has finished.\n"
           "  -h, --help           this text\n"
           "      --version        the program's version\n"
           "\n"
           "It prints which patch it played, and at the end the peak and RMS level of the render\n"
           "and the real-time factor: audio seconds rendered per wall-clock second spent in the\n"
           "plug-in.\n";
}
