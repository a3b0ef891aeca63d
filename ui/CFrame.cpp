/*
 * The root container, joined to a platform window and an editor. Each idle pass handles platform
 * events, fires due timers and repaints: dirty views add rectangles to the invalid region, which
 * goes to the platform's paint. The view that takes a press keeps receiving mouse events until the
 * release of the button recorded in captureButtons; endMouseGesture sends that release itself.
 * Keys go from the focus view up through its parents. Edits, knob mode and size changes are passed
 * to the editor when there is one.
 */
#include "ui/CFrame.h"

#include <algorithm>
#include <cstring>

#include "ui/COptionMenu.h"
#include "ui/FrameEditorInterface.h"

namespace {

// Beyond this many separate rectangles one bounding rectangle repaints faster.
constexpr std::size_t kMaxInvalidRects = 16;

}  // namespace

CFrame::CFrame(const CRect& frameSize, FrameEditorInterface* frameEditor)
    : CViewContainer(frameSize), editor(frameEditor), clock([] { return std::chrono::steady_clock::now(); }) {
    // The frame is its own parentFrame, so code that walks to the parent frame also works on the
    // frame itself.
    parentFrame = this;
}

CFrame::~CFrame() {
    // Children leave while the frame's own members still exist.
    removeAll(true);
    // The platform goes only after the children have left.
    platform.reset();
}

bool CFrame::open(std::unique_ptr<IPlatformFrame> newPlatform) {
    if (newPlatform == nullptr) return false;
    platform = std::move(newPlatform);
    // The whole frame is invalid, so the first idle paints all of it.
    invalid();
    return true;
}

void CFrame::close() { platform.reset(); }

void CFrame::idle() {
    // Events come first, so the changes they make are painted in the same pass.
    if (platform) platform->processEvents(*this);
    fireDueTimers();
    repaint();
}

void CFrame::repaint() {
    invalidateDirtyViews();
    if (invalidRegion.empty() || platform == nullptr) return;
    // Painting may invalidate again (a view drawn late); those wait for the next pass.
    const std::vector<CRect> region = std::move(invalidRegion);
    // A moved-from vector is only valid, not guaranteed empty, so it is cleared before paint can
    // add to it.
    invalidRegion.clear();
    platform->paint(*this, region);
}

void CFrame::drawRect(cairo_t* cairo, const CRect& update) {
    CDrawContext context(cairo);
    CViewContainer::drawRect(&context, update);
}

void CFrame::invalidRect(const CRect& rect) {
    CRect clipped = rect;
    // Only the part inside the frame is kept; a rectangle wholly outside adds nothing.
    clipped.bound(size);
    if (clipped.isEmpty()) return;
    // The region holds no rectangle nested in another: a new one already covered is dropped, and
    // ones it covers are removed.
    for (const CRect& existing : invalidRegion)
        if (existing.rectInside(clipped)) return;
    std::erase_if(invalidRegion, [&](const CRect& existing) { return clipped.rectInside(existing); });
    invalidRegion.push_back(clipped);
    // Example: the 17th separate rectangle turns the region into one rectangle bounding all 17.
    if (invalidRegion.size() > kMaxInvalidRects) {
        CRect all = invalidRegion.front();
        for (const CRect& r : invalidRegion) all.unite(r);
        invalidRegion.assign(1, all);
    }
}

void CFrame::invalid() {
    invalidRect(size);
    // Clearing dirty stops invalidateDirtyViews from invalidating the frame again.
    setDirty(false);
}

void CFrame::invalidateDirtyViews() {
    // A dirty frame repaints whole, so its children are not checked.
    if (dirty) {
        invalid();
        return;
    }
    CViewContainer::invalidateDirtyViews();
}

CMouseEventResult CFrame::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (mouseDownView) {
        // A second button during a drag must not steal the release of the first.
        if (buttons.getButtonState() != captureButtons.getButtonState()) return kMouseEventHandled;
        // The same button cannot go down twice: its release was lost on the way.
        endMouseGesture();
    }
    lastMousePosition = where;
    const CMouseEventResult result = CViewContainer::onMouseDown(where, buttons);
    // The buttons are recorded only when some view took the press.
    if (mouseDownView) captureButtons = buttons;
    return result;
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const CButtonState& buttons) {
    lastMousePosition = where;
    return CViewContainer::onMouseUp(where, buttons);
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    lastMousePosition = where;
    return CViewContainer::onMouseMoved(where, buttons);
}

void CFrame::endMouseGesture() {
    // Without a captured view there is nothing to end. The release is sent at the last known mouse
    // position.
    if (mouseDownView == nullptr) return;
    CPoint where = lastMousePosition;
    CViewContainer::onMouseUp(where, captureButtons);
}

std::int32_t CFrame::getCapturedButton() const {
    return mouseDownView ? captureButtons.getButtonState() : 0;
}

bool CFrame::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) {
    // The wheel is ignored during a drag.
    if (mouseDownView) return false;
    return CViewContainer::onWheel(where, distance, buttons);
}

std::int32_t CFrame::onKeyDown(VstKeyCode& keyCode) {
    return dispatchKey([&](CView* view) { return view->onKeyDown(keyCode); });
}

std::int32_t CFrame::onKeyUp(VstKeyCode& keyCode) {
    return dispatchKey([&](CView* view) { return view->onKeyUp(keyCode); });
}

std::int32_t CFrame::dispatchKey(const std::function<std::int32_t(CView*)>& send) {
    // With no focus view, or one that takes no mouse input, the key is unused. Otherwise the first
    // positive answer from the focus view or one of its parents wins; the frame itself is not
    // asked.
    if (focusView == nullptr || !focusView->getMouseEnabled()) return -1;
    for (CView* view = focusView; view && view != this; view = view->getParentView()) {
        const std::int32_t result = send(view);
        if (result > 0) return result;
    }
    return -1;
}

// Without an editor, knobs are circular.
std::int32_t CFrame::getKnobMode() const { return editor ? editor->getKnobMode() : kCircularMode; }

void CFrame::beginEdit(std::int32_t tag) {
    if (editor) editor->beginEdit(tag);
}

void CFrame::endEdit(std::int32_t tag) {
    if (editor) editor->endEdit(tag);
}

bool CFrame::setSize(CCoord width, CCoord height) {
    // The same size again is not a change and does not ask the host.
    if (width == size.getWidth() && height == size.getHeight()) return false;
    CRect newSize = size;
    newSize.setWidth(width).setHeight(height);
    if (editor && !editor->beforeSizeChange(newSize, size)) return false;
    size = newSize;
    // The area that takes mouse input follows the new size.
    mouseableArea = newSize;
    invalid();
    return true;
}

void CFrame::startTimer(const CView* owner, std::chrono::milliseconds delay, std::function<void()> callback) {
    // Each owner has at most one timer, so starting a timer replaces that owner's earlier one.
    stopTimer(owner);
    timers.push_back({owner, clock() + delay, std::move(callback)});
}

void CFrame::stopTimer(const CView* owner) {
    std::erase_if(timers, [owner](const Timer& timer) { return timer.owner == owner; });
}

void CFrame::setClock(Clock newClock) { clock = std::move(newClock); }

void CFrame::fireDueTimers() {
    const auto now = clock();
    // A callback may start or stop timers, so take the due ones out first.
    std::vector<Timer> due;
    for (auto it = timers.begin(); it != timers.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = timers.erase(it);
        } else {
            ++it;
        }
    }
    // Timers fire once, in the order they were started; a callback that wants to repeat must start
    // its timer again.
    for (Timer& timer : due) timer.callback();
}

int CFrame::popupMenu(COptionMenu& menu, const CPoint& where) {
    // Without a platform window no menu opens, and -1 is returned.
    if (platform == nullptr) return -1;
    return platform->popupMenu(menu, where);
}

void CFrame::onViewRemoved(CView* view) {
    // A removed view loses the focus and its timer, so no key or callback reaches it afterwards.
    if (focusView == view) focusView = nullptr;
    stopTimer(view);
}

bool CFrame::isTypeOf(const char* className) const {
    return std::strcmp(className, "CFrame") == 0 || CViewContainer::isTypeOf(className);
}
