// What the toolkit tests observe: every report a control makes, in order, as the host and
// the editor would see it, plus a frame on an offscreen platform with a clock the test moves.
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/CControl.h"
#include "ui/CControlListener.h"
#include "ui/CFrame.h"
#include "ui/FrameEditorInterface.h"
#include "ui/OffscreenPlatformFrame.h"

namespace toolkit_test {

// Logs "begin <tag>", "end <tag>" (the host's edit brackets) and "value <v>" (valueChanged).
class Recorder : public CControlListener, public FrameEditorInterface {
public:
    void valueChanged(CControl* control) override {
        char text[48];
        std::snprintf(text, sizeof text, "value %g", static_cast<double>(control->getValue()));
        log.emplace_back(text);
    }
    void beginEdit(std::int32_t tag) override { log.push_back("begin " + std::to_string(tag)); }
    void endEdit(std::int32_t tag) override { log.push_back("end " + std::to_string(tag)); }
    std::int32_t getKnobMode() const override { return knobMode; }

    std::vector<std::string> take() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    std::int32_t knobMode = kLinearMode;
};

// A 400 x 300 frame on an offscreen platform whose clock only moves when told.
struct FrameFixture {
    FrameFixture() : frame(new CFrame(CRect(0, 0, 400, 300), &recorder)) {
        auto offscreen = std::make_unique<OffscreenPlatformFrame>(400, 300);
        platform = offscreen.get();
        frame->open(std::move(offscreen));
        frame->setClock([this] { return now; });
    }
    ~FrameFixture() { frame->forget(); }
    FrameFixture(const FrameFixture&) = delete;
    FrameFixture& operator=(const FrameFixture&) = delete;

    // Adds a view and runs one idle pass so it starts clean, with nothing recorded.
    template <typename View>
    View* add(View* view) {
        frame->addView(view);
        frame->idle();
        recorder.take();
        return view;
    }
    void advance(std::chrono::milliseconds step) {
        now += step;
        frame->idle();
    }
    CMouseEventResult press(CPoint at, std::int32_t buttons = kLButton) { return frame->onMouseDown(at, buttons); }
    CMouseEventResult move(CPoint at, std::int32_t buttons = kLButton) { return frame->onMouseMoved(at, buttons); }
    CMouseEventResult release(CPoint at, std::int32_t buttons = kLButton) { return frame->onMouseUp(at, buttons); }
    bool wheel(CPoint at, float distance, std::int32_t buttons = 0) { return frame->onWheel(at, distance, buttons); }

    Recorder recorder;
    CFrame* frame;
    OffscreenPlatformFrame* platform = nullptr;
    std::chrono::steady_clock::time_point now{};
};

// A strip of `count` pictures, each `pictureHeight` px tall and filled with the colour
// (index, 100, 200), so a pixel tells which picture was drawn.
CBitmap* makeStrip(int width, int pictureHeight, int count);
// The picture index a strip pixel shows, or -1 for any other colour.
int stripIndexAt(const OffscreenPlatformFrame& platform, int x, int y);

}  // namespace toolkit_test
