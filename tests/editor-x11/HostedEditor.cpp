// Driving an open editor on the test's X server; see HostedEditor.h.
#include "HostedEditor.h"

#include <X11/extensions/XTest.h>
#include <unistd.h>

#include "tools/velmora-editor/WindowCapture.h"

namespace {
// How long, in milliseconds, start waits for the host window to become viewable before giving up.
constexpr int kViewableTimeoutMs = 5000;
}

// Builds in order the module, the plug-in instance, a host window sized to the editor's rectangle,
// and the open editor. Any failing step returns nullptr, and the partly built object is destroyed
// with it. For the failures detected here, error names the step.
std::unique_ptr<HostedEditor> HostedEditor::start(const std::string& modulePath, std::string& error) {
    std::unique_ptr<HostedEditor> hosted(new HostedEditor);
    hosted->module_ = VstModule::load(modulePath, error);
    if (!hosted->module_) return nullptr;
    hosted->plugin_ = hosted->module_->instantiate(error);
    if (!hosted->plugin_) return nullptr;
    VstInstance& plugin = *hosted->plugin_;
    // The instance is opened, given a sample rate and block size, and resumed before its editor
    // rectangle is asked for.
    plugin.open();
    plugin.setSampleRate(44100.0);
    plugin.setBlockSize(512);
    plugin.resume();
    const std::optional<ERect> rect = plugin.editorRect();
    if (!rect) {
        error = "no editor rectangle";
        return nullptr;
    }
    // A rectangle of left 0, top 0, right 800 and bottom 300 gives an 800 x 300 window.
    hosted->window_ = HostWindow::create(rect->right - rect->left, rect->bottom - rect->top, "editor test", error);
    if (!hosted->window_) return nullptr;
    if (!hosted->window_->waitUntilViewable(kViewableTimeoutMs)) {
        error = "the host window never became viewable";
        return nullptr;
    }
    if (!hosted->openEditor()) {
        error = "effEditOpen refused";
        return nullptr;
    }
    return hosted;
}

// The plug-in is closed only if it was instantiated, so a start that failed early destroys
// cleanly.
HostedEditor::~HostedEditor() {
    if (plugin_) plugin_->close();
}

bool HostedEditor::openEditor() { return plugin_->openEditor(static_cast<uintptr_t>(window_->id())); }

// Each pass delivers the host window's pending events, gives the editor one idle call, then sleeps
// intervalMs.
void HostedEditor::idle(int passes, int intervalMs) {
    for (int i = 0; i < passes; ++i) {
        window_->pumpEvents();
        plugin_->idleEditor();
        usleep(static_cast<useconds_t>(intervalMs) * 1000);
    }
}

void HostedEditor::movePointer(int x, int y) {
    Display* display = window_->display();
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    // XTest moves the pointer in root-window coordinates, so window coordinates are translated
    // first.
    XTranslateCoordinates(display, window_->id(), DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
    XFlush(display);
}

void HostedEditor::drag(int fromX, int fromY, int toX, int toY, int steps) {
    dragWithoutRelease(fromX, fromY, toX, toY, steps);
    releaseButton();
    idle(3);
}

void HostedEditor::dragWithoutRelease(int fromX, int fromY, int toX, int toY, int steps) {
    Display* display = window_->display();
    movePointer(fromX, fromY);
    idle(2);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XFlush(display);
    idle(2);
    for (int s = 1; s <= steps; ++s) {
        // Integer steps that end exactly at the target: from y 154 to 106 in 4 steps, step 1 gives
        // 154 + (-48)*1/4 = 142.
        movePointer(fromX + (toX - fromX) * s / steps, fromY + (toY - fromY) * s / steps);
        idle(2);
    }
}

void HostedEditor::releaseButton() {
    XTestFakeButtonEvent(window_->display(), 1, False, CurrentTime);
    XFlush(window_->display());
}

std::vector<uint32_t> HostedEditor::pixels(int x, int y, int width, int height) {
    std::vector<uint32_t> out;
    cairo_surface_t* image = captureWindow(window_->display(), window_->id());
    if (image == nullptr) return out;
    const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(image));
    // The stride is in bytes, so it is divided by 4 to index 32-bit pixels; rows and columns
    // outside the capture are skipped.
    const int stride = cairo_image_surface_get_stride(image) / 4;
    for (int row = y; row < y + height && row < cairo_image_surface_get_height(image); ++row)
        for (int col = x; col < x + width && col < cairo_image_surface_get_width(image); ++col)
            out.push_back(data[row * stride + col]);
    cairo_surface_destroy(image);
    return out;
}
