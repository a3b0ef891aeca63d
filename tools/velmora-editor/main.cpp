// velmora-editor: opens the editor of a VST 2.4 plug-in (Velmora by default) in a top-level
// X11 window, drives it with idle calls as a DAW does, prints what the plug-in reports to the
// host, and can save a screenshot of the window. Single-threaded: this thread is the host's
// editor thread; no audio runs.
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "EditReporter.h"
#include "HostWindow.h"
#include "ViewerOptions.h"
#include "WindowCapture.h"
#include "host/VstInstance.h"
#include "host/VstModule.h"
#include "tools/common/CommandLine.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kViewableTimeoutMs = 5000;

// Ctrl+C or a termination request ends the loop, so the editor and the plug-in are closed as
// a host closes them.
volatile sig_atomic_t stopRequested = 0;
void requestStop(int) { stopRequested = 1; }

int fail(int code, const std::string& message) {
    std::fprintf(stderr, "velmora-editor: error: %s\n", message.c_str());
    if (code == kExitUsage) std::fprintf(stderr, "Try 'velmora-editor --help'.\n");
    return code;
}

std::string windowTitle(VstInstance& plugin, const std::string& path) {
    std::string name = plugin.effectName();
    if (name.empty()) name = plugin.productString();
    if (name.empty()) name = std::filesystem::path(path).filename().string();
    return name;
}

// Waits for the next idle tick while staying responsive to the window.
void waitForTick(Display* display, std::chrono::steady_clock::time_point tick) {
    const auto now = std::chrono::steady_clock::now();
    if (tick <= now) return;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(tick - now).count();
    pollfd readable{ConnectionNumber(display), POLLIN, 0};
    poll(&readable, 1, static_cast<int>(ms) + 1);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string defaultPlugin = defaultVelmoraModulePath(kBuiltVelmoraModule);
    ViewerOptions options;
    std::string error;
    if (!parseViewerOptions(argc, argv, options, error)) return fail(kExitUsage, error);
    if (options.help) {
        std::fputs(viewerUsage(defaultPlugin).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("velmora-editor %s\n", VELMORA_VERSION);
        return 0;
    }

    const std::string pluginPath = options.pluginPath.empty() ? defaultPlugin : options.pluginPath;
    std::shared_ptr<VstModule> module = VstModule::load(pluginPath, error);
    if (!module) return fail(kExitFailure, error);
    std::unique_ptr<VstInstance> plugin = module->instantiate(error);
    if (!plugin) return fail(kExitFailure, error);
    plugin->open();
    plugin->setSampleRate(plugin->sampleRateHz());
    plugin->setBlockSize(plugin->blockSizeFrames());
    plugin->resume();
    if (!plugin->hasFlag(effFlagsHasEditor)) return fail(kExitFailure, pluginPath + " has no editor");

    // Hosts size their window from the editor's rectangle, asked before opening.
    const std::optional<ERect> rect = plugin->editorRect();
    if (!rect || rect->right - rect->left <= 0 || rect->bottom - rect->top <= 0)
        return fail(kExitFailure, pluginPath + " gives no editor size");
    std::unique_ptr<HostWindow> window =
        HostWindow::create(rect->right - rect->left, rect->bottom - rect->top, windowTitle(*plugin, pluginPath), error);
    if (!window) return fail(kExitFailure, error);
    window->waitUntilViewable(kViewableTimeoutMs);
    if (!plugin->openEditor(static_cast<uintptr_t>(window->id())))
        return fail(kExitFailure, "the plug-in refused to open its editor");
    std::printf("editor of %s open, %d x %d\n", windowTitle(*plugin, pluginPath).c_str(), window->width(),
                window->height());
    std::fflush(stdout);

    signal(SIGINT, requestStop);
    signal(SIGTERM, requestStop);
    EditReporter reporter(*plugin, stdout);
    const auto started = std::chrono::steady_clock::now();
    const auto period = std::chrono::milliseconds(options.idleMs);
    auto tick = started;
    int exitCode = 0;
    while (!stopRequested && window->pumpEvents()) {
        plugin->idleEditor();
        reporter.report();
        const int32_t width = plugin->host().requestedWindowWidth();
        const int32_t height = plugin->host().requestedWindowHeight();
        if (width > 0 && height > 0) window->resize(width, height);

        if (options.screenshot &&
            std::chrono::steady_clock::now() - started >= std::chrono::duration<double>(options.afterSeconds)) {
            if (saveWindowAsPng(window->display(), window->id(), *options.screenshot, error))
                std::printf("saved %s\n", options.screenshot->c_str());
            else
                exitCode = fail(kExitFailure, error);
            break;
        }
        tick += period;
        waitForTick(window->display(), tick);
    }
    plugin->closeEditor();
    reporter.report();
    plugin->close();
    return exitCode;
}
