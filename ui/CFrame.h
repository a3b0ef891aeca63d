// The top view: owns the window through its platform, collects the invalid region, routes
// events with mouse capture and focus, runs timers, and links controls to the editor.
// Everything here runs on the UI thread; idle() is the run loop.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "ui/CViewContainer.h"
#include "ui/PlatformFrame.h"

class COptionMenu;
class FrameEditorInterface;

class CFrame : public CViewContainer {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    CFrame(const CRect& size, FrameEditorInterface* editor);
    ~CFrame() override;

    // Takes the window. False (and no window) when `platform` is null.
    bool open(std::unique_ptr<IPlatformFrame> platform);
    // Closes the window; the views stay until the frame is forgotten.
    void close();
    bool isOpen() const { return platform != nullptr; }
    IPlatformFrame* getPlatformFrame() const { return platform.get(); }

    // One pass of the run loop: window events, due timers, then repaint().
    void idle();
    // Invalidates dirty views and paints the invalid region through the platform.
    void repaint();
    // Draws the panel inside `update` into `cairo`; the platform calls this while painting.
    void drawRect(cairo_t* cairo, const CRect& update);

    void invalidRect(const CRect& rect) override;
    void invalid() override;
    void invalidateDirtyViews() override;
    const std::vector<CRect>& getInvalidRegion() const { return invalidRegion; }

    // Events from the platform, in frame coordinates.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    std::int32_t onKeyDown(VstKeyCode& keyCode) override;
    std::int32_t onKeyUp(VstKeyCode& keyCode) override;

    // Ends a drag whose release will never come (a broken grab, a closing window): the
    // captured view gets its release at the last known pointer position, so the edit it
    // opened is closed. Nothing happens without a capture.
    void endMouseGesture();
    // The button that started the captured drag; 0 when no view holds the capture.
    std::int32_t getCapturedButton() const;

    void setFocusView(CView* view) { focusView = view; }
    CView* getFocusView() const { return focusView; }

    // The editor link.
    FrameEditorInterface* getEditor() const { return editor; }
    std::int32_t getKnobMode() const;
    void beginEdit(std::int32_t tag);
    void endEdit(std::int32_t tag);
    // False when the size is unchanged or the editor refuses.
    bool setSize(CCoord width, CCoord height);

    // Timers run from idle(). Starting a timer for an owner that has one restarts it.
    void startTimer(const CView* owner, std::chrono::milliseconds delay, std::function<void()> callback);
    void stopTimer(const CView* owner);
    void setClock(Clock clock);

    // Shows the menu modally at `where` (frame coordinates): the chosen index or -1.
    int popupMenu(COptionMenu& menu, const CPoint& where);

    // A view below is leaving the tree: forget every pointer to it.
    void onViewRemoved(CView* view);

    bool isTypeOf(const char* className) const override;

private:
    struct Timer {
        const CView* owner;
        std::chrono::steady_clock::time_point due;
        std::function<void()> callback;
    };
    void fireDueTimers();
    // The focus view first, then its parents, until one uses the key.
    std::int32_t dispatchKey(const std::function<std::int32_t(CView*)>& send);

    FrameEditorInterface* editor;
    std::unique_ptr<IPlatformFrame> platform;
    std::vector<CRect> invalidRegion;
    std::vector<Timer> timers;
    Clock clock;
    CView* focusView = nullptr;
    // The pointer's last position and the press state of the captured drag.
    CPoint lastMousePosition;
    CButtonState captureButtons;
};
