/*
 * Gives every view its base behaviour: drawing a background bitmap, passing invalid rectangles up
 * the parent chain, geometry, visibility and alpha, default event handlers that decline, and
 * attach and detach bookkeeping. A view holds a reference on its background bitmap and releases it
 * on replacement and destruction. The frame pointer is copied from the parent on attach, and
 * removal tells that frame through detachFromFrame before the parent link is cleared.
 */
#include "ui/CView.h"

#include <cstring>

#include "ui/CBitmap.h"
#include "ui/CFrame.h"

// The mouseable area starts equal to the view rectangle, and setViewSize resets it.
CView::CView(const CRect& viewSize) : size(viewSize), mouseableArea(viewSize) {}

CView::~CView() {
    if (background) background->forget();
}

void CView::draw(CDrawContext* context) {
    if (background) background->draw(context, size);
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect& /*update*/) { draw(context); }

void CView::invalid() {
    // The repaint is handed to the frame, so the dirty flag is cleared and invalidateDirtyViews
    // will not ask again.
    setDirty(false);
    invalidRect(size);
}

void CView::invalidRect(const CRect& rect) {
    // Nothing is requested while detached or invisible, which includes an alpha of 0.
    if (parentView && isVisible()) parentView->invalidRect(rect);
}

void CView::setBackground(CBitmap* bitmap) {
    if (bitmap == background) return;
    // The new bitmap is retained before the old one is released.
    if (bitmap) bitmap->remember();
    if (background) background->forget();
    background = bitmap;
    setDirty(true);
}

void CView::setViewSize(const CRect& newSize, bool invalidate) {
    const CRect oldSize = size;
    size = newSize;
    mouseableArea = newSize;
    if (invalidate && isAttached()) {
        // Both rectangles are invalidated, so the vacated area repaints as well as the new one.
        invalidRect(oldSize);
        invalidRect(size);
    }
}

CPoint CView::localToFrame(const CPoint& point) const {
    CPoint result = point;
    // The topmost ancestor's offset is never added: a point (5,5) in a container at (10,20)
    // directly under the top gives (15,25).
    for (const CView* parent = parentView; parent && parent->parentView; parent = parent->parentView)
        result.offset(parent->size.left, parent->size.top);
    return result;
}

void CView::setVisible(bool state) {
    if (visible == state) return;
    // Hiding invalidates before the flag changes and showing after, because invalidRect does
    // nothing for an invisible view.
    if (!state) invalidRect(size);
    visible = state;
    if (state) invalidRect(size);
}

void CView::setTransparency(bool state) {
    if (transparent == state) return;
    transparent = state;
    setDirty(true);
}

void CView::setAlphaValue(float newAlpha) {
    if (newAlpha == alpha) return;
    // Invalidate while still visible, so fading to 0 clears the old picture.
    if (parentView) parentView->invalidRect(size);
    alpha = newAlpha;
    if (parentView) parentView->invalidRect(size);
}

// The default handlers decline, so containers pass events on to views below.
CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&) { return kMouseEventNotImplemented; }
bool CView::onWheel(const CPoint&, const float&, const CButtonState&) { return false; }
std::int32_t CView::onKeyDown(VstKeyCode&) { return -1; }
std::int32_t CView::onKeyUp(VstKeyCode&) { return -1; }

// Hits use the mouseable area, which can differ from the drawn rectangle.
bool CView::hitTest(const CPoint& where, const CButtonState&) { return mouseableArea.pointInside(where); }

void CView::attached(CView* parent) {
    parentView = parent;
    // A view attached to a parent that has no frame yet gets a null frame.
    parentFrame = parent ? parent->getFrame() : nullptr;
}

void CView::removed(CView* /*parent*/) {
    detachFromFrame();
    parentView = nullptr;
}

void CView::detachFromFrame() {
    // The frame itself is never reported to itself.
    if (parentFrame && parentFrame != this) parentFrame->onViewRemoved(this);
    parentFrame = nullptr;
}

bool CView::isTypeOf(const char* className) const { return std::strcmp(className, "CView") == 0; }
