// velmora-render: renders a Standard MIDI File or a list of notes through a VST 2.4
// instrument (Velmora by default) into a stereo audio file, and reports the patch played,
// the render's levels and speed. Single-threaded: this thread is the plug-in's audio thread.
#include <csignal>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "AudioFileWriter.h"
#include "LevelMeter.h"
#include "MidiFileReader.h"
#include "NoteList.h"
#include "ParameterSettings.h"
#include "PatchChoice.h"
#include "ProgressBar.h"
#include "RenderOptions.h"
#include "tools/common/CommandLine.h"
#include "host/BlockRenderer.h"
#include "host/VstInstance.h"
#include "host/VstModule.h"

namespace {

// Usage errors (2) also print the pointer to --help; failures while reading, loading or writing
// give 1.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;  // what shells report for a program ended by Ctrl-C

// Written only by the signal handler and polled between blocks. sig_atomic_t and volatile keep
// that single write and its reads well defined.
volatile std::sig_atomic_t interruptedBy = 0;

// Only records the signal; the render loop does all the handling.
void noteInterruption(int signal) { interruptedBy = signal; }

// Ctrl-C, a closed terminal or a polite kill end the render between blocks, so the
// unfinished file can be removed; a second one ends the program at once.
void catchInterruptions() {
    struct sigaction action {};
    action.sa_handler = noteInterruption;
    // SA_RESETHAND restores the default action after the first delivery, so a second signal ends
    // the process at once.
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

// Hosts run a plug-in long before the first note, so smoothed values (Velmora's master
// volume moves a tenth of the way per block) have arrived. These silent blocks, not written
// to the file, bring it within 0.01 dB of its target: 0.9^n below 5.8e-4.
constexpr int kPrerollBlocks = 71;

std::string defaultPluginPath() {
    return defaultVelmoraModulePath(kBuiltVelmoraModule, kBuiltProgram);
}

// Prints one error line and returns the code it was given.
int fail(int code, const std::string& message) {
    std::fprintf(stderr, "velmora-render: error: %s\n", message.c_str());
    if (code == kExitUsage) std::fprintf(stderr, "Try 'velmora-render --help'.\n");
    return code;
}

// A level of 0 yields -inf dB, printed as such with the linear value beside it.
void printLevel(const char* name, double linear) {
    const double db = LevelMeter::dbfs(linear);
    if (std::isinf(db))
        std::printf("%s: -inf dBFS (%.6f)\n", name, linear);
    else
        std::printf("%s: %.2f dBFS (%.6f)\n", name, db, linear);
}

// Uses the plug-in's effect name, else its product string, else the module's file name.
std::string displayName(VstInstance& plugin, const std::string& path) {
    std::string name = plugin.effectName();
    if (name.empty()) name = plugin.productString();
    if (name.empty()) name = std::filesystem::path(path).filename().string();
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    RenderOptions options;
    std::string error;
    if (!parseRenderOptions(argc, argv, options, error)) return fail(kExitUsage, error);
    if (options.help) {
        std::fputs(renderUsage(defaultPluginPath()).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("velmora-render %s\n", VELMORA_VERSION);
        return 0;
    }
    AudioFileFormat format;
    // Chooses the format from the extension before any input is read or the plug-in loaded, so a
    // wrong extension fails at once as a usage error.
    if (!audioFormatForPath(options.outputPath, format, error)) return fail(kExitUsage, error);

    // What to play, in seconds.
    std::vector<TimedMessage> messages;
    double endSeconds = 0.0;
    if (options.notes) {
        // A bad --notes list is a usage error (2); a MIDI file that cannot be read is a failure
        // (1).
        if (!parseNoteList(*options.notes, messages, endSeconds, error)) return fail(kExitUsage, error);
    } else {
        MidiFileContents contents;
        if (!readMidiFile(*options.midiFile, contents, error)) return fail(kExitFailure, error);
        for (const std::string& warning : contents.warnings)
            std::fprintf(stderr, "velmora-render: warning: %s: %s\n", options.midiFile->c_str(), warning.c_str());
        messages = std::move(contents.messages);
        endSeconds = contents.lengthSeconds;
        // Applies the 24-hour limit only to the default length; with --length, the file's own
        // length does not matter.
        if (!options.lengthSeconds && endSeconds > kMaxLengthSeconds)
            return fail(kExitFailure, *options.midiFile + " lasts " + std::to_string(std::llround(endSeconds)) +
                                          " s, more than 24 hours: give --length to render part of it");
    }
    const double rate = static_cast<double>(options.sampleRateHz);
    // Without --length this is the last event plus the tail. "60:100:0:1,64:100:0.5:1" ends at 1.5
    // s, and the default 2 s tail gives 3.5 s, or 154350 frames at 44100 Hz.
    const double lengthSeconds = options.lengthSeconds.value_or(endSeconds + options.tailSeconds);
    const auto totalFrames = static_cast<int64_t>(std::llround(lengthSeconds * rate));
    // An empty render can arise with --tail 0 when the events end at 0 s, or when the length is
    // below half a frame.
    if (totalFrames <= 0) return fail(kExitUsage, "the render would be empty: give --length or a longer --tail");
    // Passes the render's size as stereo 32-bit floats, 154350 * 2 * 4 = 1234800 bytes for the
    // example above, so the format is fitted before anything is written.
    if (!fitFormatToSize(format, static_cast<uint64_t>(totalFrames) * 2 * sizeof(float), error))
        return fail(kExitFailure, error);
    // Turns times into frames at the render's rate, rounded to the nearest sample.
    EventSchedule schedule(toFrames(messages, rate));

    // The plug-in, set up the way a DAW does before playback.
    const std::string pluginPath = options.pluginPath.empty() ? defaultPluginPath() : options.pluginPath;
    std::shared_ptr<VstModule> module = VstModule::load(pluginPath, error);
    if (!module) return fail(kExitFailure, error);
    HostOptions hostOptions;
    hostOptions.sampleRateHz = rate;
    hostOptions.blockSizeFrames = options.blockFrames;
    std::unique_ptr<VstInstance> plugin = module->instantiate(error, hostOptions);
    if (!plugin) return fail(kExitFailure, error);
    if (plugin->numOutputs() < 1) return fail(kExitFailure, pluginPath + " has no audio outputs");
    const bool velmora = isVelmora(*plugin);
    std::vector<ResolvedSetting> settings;
    // Checks the settings against the instance's parameter count before open, so a bad --set fails
    // before any processing.
    if (!resolveSettings(options.settings, velmora, plugin->numParams(), settings, error))
        return fail(kExitUsage, error);
    if (options.patchPath && !velmora)
        return fail(kExitUsage, "--patch loads Velmora patch files; " + pluginPath + " is another plug-in");
    // Follows a host's order: open, then rate and block size, then state. The patch chunk goes in
    // before the --set values so those override the patch, and resume comes last.
    plugin->open();
    plugin->setSampleRate(rate);
    plugin->setBlockSize(options.blockFrames);
    if (options.patchPath && !loadVelmoraPatch(*plugin, *options.patchPath, error)) return fail(kExitFailure, error);
    for (const ResolvedSetting& s : settings) plugin->setParameter(s.index, s.value);
    plugin->resume();
    // Printed after resume, from the chunk the plug-in now holds.
    if (velmora) std::printf("patch: %s\n", describeVelmoraPatch(*plugin).c_str());

    AudioFileWriter file;
    // Opens the file before the handlers are installed, so any interruption finds an open file it
    // can discard.
    if (!file.open(options.outputPath, format, options.sampleRateHz, error)) return fail(kExitFailure, error);
    catchInterruptions();
    if (options.preroll) {
        // Runs 71 silent blocks with empty event lists, because 0.9^70 ≈ 6.3e-4 is still above the
        // 5.8e-4 bound while 0.9^71 ≈ 5.6e-4 is below. Their output is neither written nor
        // metered, and an interruption here also skips the render loop.
        for (int b = 0; b < kPrerollBlocks && interruptedBy == 0; ++b) {
            plugin->processEvents({});
            if (!plugin->process(options.blockFrames)) return fail(kExitFailure, "the plug-in refused to process a block");
        }
    }

    // Playback: events then audio, block by block. Only the plug-in's calls are timed.
    BlockRenderer renderer(*plugin, schedule);
    LevelMeter meter;
    ProgressBar progress(totalFrames);
    std::chrono::steady_clock::duration pluginTime{};
    while (renderer.positionFrames() < totalFrames && interruptedBy == 0) {
        // The last block is shorter: 154350 frames in blocks of 512 are 301 full blocks (154112
        // frames) and one block of 238.
        const auto frames = static_cast<int32_t>(
            std::min<int64_t>(options.blockFrames, totalFrames - renderer.positionFrames()));
        // Times only renderBlock, so writing the file and metering do not lower the real-time
        // factor.
        const auto started = std::chrono::steady_clock::now();
        const bool rendered = renderer.renderBlock(frames);
        pluginTime += std::chrono::steady_clock::now() - started;
        if (!rendered) return fail(kExitFailure, "the plug-in refused to process a block");

        // A mono plug-in fills both sides of the file.
        const std::span<const float> left = plugin->output(0);
        // Both channels feed the meter, so a mono plug-in's samples are added twice.
        const std::span<const float> right = plugin->numOutputs() > 1 ? plugin->output(1) : left;
        meter.add(left);
        meter.add(right);
        if (!file.write(left, right, error)) return fail(kExitFailure, error);
        progress.update(renderer.positionFrames());
    }
    progress.finish();
    // The exists check runs after discard, so it can only find a file that was there before the
    // render.
    if (interruptedBy != 0) {
        file.discard();
        std::fprintf(stderr, "velmora-render: interrupted; %s was not written%s\n", options.outputPath.c_str(),
                     std::filesystem::exists(options.outputPath) ? " (the existing file is unchanged)" : "");
        return kExitInterrupted;
    }
    const std::string name = displayName(*plugin, pluginPath);
    // Suspends and closes the plug-in before the file is committed.
    plugin->suspend();
    plugin->close();
    if (!file.commit(error)) return fail(kExitFailure, error);

    // Takes the audio length from the frame count, e.g. 154350 / 44100 = 3.5 s.
    const double audioSeconds = static_cast<double>(totalFrames) / rate;
    const double pluginSeconds = std::chrono::duration<double>(pluginTime).count();
    std::printf("rendered %.3f s (%lld frames at %d Hz, blocks of %d) through %s (%s) into %s (stereo, %s)\n",
                audioSeconds, static_cast<long long>(totalFrames), options.sampleRateHz, options.blockFrames,
                name.c_str(), pluginPath.c_str(), options.outputPath.c_str(), format.description);
    printLevel("peak", meter.peak());
    printLevel("RMS", meter.rms());
    // Whether a peak above 1.0 is clipped depends on the chosen format; float formats keep it.
    if (meter.peak() > 1.0)
        std::printf(format.clipsAtFullScale ? "warning: the peak is above full scale and is clipped in this format\n"
                                            : "note: the peak is above full scale; the float file keeps it unclipped\n");
    if (meter.nonFiniteSamples() > 0)
        std::printf("warning: %llu samples are not finite numbers\n",
                    static_cast<unsigned long long>(meter.nonFiniteSamples()));
    // Divides audio seconds by the time spent in the plug-in: 3.5 s rendered in 0.07 s prints
    // 50.0. The line is left out when no time was measured.
    if (pluginSeconds > 0.0)
        std::printf("real-time factor: %.1f (audio seconds per wall-clock second spent in the plug-in)\n",
                    audioSeconds / pluginSeconds);
    return 0;
}
