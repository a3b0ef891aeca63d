/*
 * Keeps child views in a vector whose later entries lie on top: drawRect paints in vector order
 * while press and wheel search from the back. A press picks mouseDownView, which receives the
 * following moves and the release until it declines or is released. Invalidation shifts a child's
 * rectangle into the parent's coordinates, clips it to the container and passes it up. The
 * container holds a reference on each child and drops it on removal unless told not to.
 */
#include "ui/CViewContainer.h"

#include <algorithm>
#include <cstring>

#include "ui/CBitmap.h"
#include "ui/CControl.h"
#include "ui/CControlListener.h"
#include "ui/CFrame.h"

namespace {

// Hidden, fully faded or mouse-disabled children never receive a press or wheel.
bool takesMouse(const CView* view) { return view->isVisible() && view->getMouseEnabled(); }

bool isModifierClick(const CButtonState& buttons) {
    // Any modifier key, or the right button alone, makes a modifier click.
    return buttons.getModifierState() != 0 || buttons.has(kRButton);
}

// A press with a modifier first goes to the control's listener, which may consume it.
bool listenerConsumesClick(CView* view, const CButtonState& buttons) {
    if (!isModifierClick(buttons)) return false;
    auto* control = dynamic_cast<CControl*>(view);
    if (control == nullptr || control->getListener() == nullptr) return false;
    // A nonzero answer from the listener means the click is consumed.
    return control->getListener()->controlModifierClicked(control, buttons) != 0;
}

}  // namespace

CViewContainer::CViewContainer(const CRect& viewSize, CBitmap* backgroundBitmap) : CView(viewSize) {
    if (backgroundBitmap) setBackground(backgroundBitmap);
    // A background passed to the constructor would mark the container dirty, so it starts clean.
    dirty = false;
}

CViewContainer::~CViewContainer() { removeAll(true); }

bool CViewContainer::addView(CView* view) {
    // On refusal the caller keeps its reference.
    if (view == nullptr || view->isAttached()) return false;
    children.push_back(view);
    view->attached(this);
    // A repaint is requested only once the container is inside a frame.
    if (parentFrame) view->invalid();
    return true;
}

bool CViewContainer::removeView(CView* view, bool withForget) {
    const auto found = std::find(children.begin(), children.end(), view);
    if (found == children.end()) return false;
    // The view is invalidated while still attached so its area repaints, and capture is dropped so
    // no later event reaches a removed view.
    view->invalid();
    if (mouseDownView == view) mouseDownView = nullptr;
    children.erase(found);
    view->removed(this);
    if (withForget) view->forget();
    return true;
}

void CViewContainer::removeAll(bool withForget) {
    // Any capture is dropped before the children go.
    mouseDownView = nullptr;
    // Detach from the back, so the newest views, which may refer to older ones, go first.
    while (!children.empty()) {
        CView* view = children.back();
        children.pop_back();
        view->removed(this);
        if (withForget) view->forget();
    }
}

CView* CViewContainer::getView(int index) const {
    // An index out of range returns null.
    if (index < 0 || index >= getNbViews()) return nullptr;
    return children[static_cast<std::size_t>(index)];
}

bool CViewContainer::isChild(const CView* view) const {
    return std::find(children.begin(), children.end(), view) != children.end();
}

void CViewContainer::setBackgroundColor(const CColor& color) {
    if (backgroundColor == color) return;
    backgroundColor = color;
    setDirty(true);
}

void CViewContainer::draw(CDrawContext* context) { drawRect(context, size); }

void CViewContainer::drawRect(CDrawContext* context, const CRect& update) {
    cairo_t* cairo = context->getCairo();
    // `update` is in the parent's coordinates; children live in ours.
    CRect localUpdate = update;
    // A container at (100,50) of 200 by 100 turns an update (90,40,150,80) into (100,50,150,80),
    // then local (0,0,50,30).
    localUpdate.bound(size).offset(-size.left, -size.top);
    cairo_save(cairo);
    cairo_translate(cairo, size.left, size.top);
    context->clipToPixels(localUpdate);

    const CRect ownArea(0, 0, size.getWidth(), size.getHeight());
    if (background) {
        background->draw(context, ownArea);
    } else if (!transparent) {
        cairo_set_source_rgba(cairo, backgroundColor.red / 255.0, backgroundColor.green / 255.0,
                              backgroundColor.blue / 255.0, backgroundColor.alpha / 255.0 * context->getGlobalAlpha());
        cairo_paint(cairo);
    }

    const float inheritedAlpha = context->getGlobalAlpha();
    for (CView* child : children) {
        const CRect& childSize = child->getViewSize();
        if (!child->isVisible() || childSize.isEmpty() || !childSize.rectOverlap(localUpdate)) continue;
        CRect childUpdate = localUpdate;
        childUpdate.bound(childSize);
        cairo_save(cairo);
        context->clipToPixels(childUpdate);
        // Each child's alpha multiplies the inherited one, 0.5 by 0.4 giving 0.2, and is restored
        // so siblings keep 0.5.
        context->setGlobalAlpha(inheritedAlpha * child->getAlphaValue());
        child->drawRect(context, childUpdate);
        context->setGlobalAlpha(inheritedAlpha);
        cairo_restore(cairo);
    }
    cairo_restore(cairo);
    setDirty(false);
}

bool CViewContainer::isDirty() const {
    if (dirty) return true;
    // A dirty child counts only if visible and at least partly inside the container.
    const CRect ownArea(0, 0, size.getWidth(), size.getHeight());
    return std::any_of(children.begin(), children.end(), [&](const CView* child) {
        CRect visiblePart = child->getViewSize();
        visiblePart.bound(ownArea);
        return child->isVisible() && child->isDirty() && !visiblePart.isEmpty();
    });
}

void CViewContainer::invalidRect(const CRect& rect) {
    if (!isVisible()) return;
    CRect inParent = rect;
    // A local rectangle (0,0,50,30) in a container at (100,50) becomes (100,50,150,80), bounded to
    // the container before going up.
    inParent.offset(size.left, size.top).bound(size);
    if (inParent.isEmpty()) return;
    if (parentView) parentView->invalidRect(inParent);
}

void CViewContainer::invalidateDirtyViews() {
    if (!isVisible()) return;
    if (dirty) {
        // One invalidation of the whole container covers all of its children.
        invalid();
        return;
    }
    for (CView* child : children) {
        if (!child->isVisible() || !child->isDirty()) continue;
        // Nested containers recurse, so only their dirty children repaint.
        if (auto* container = dynamic_cast<CViewContainer*>(child))
            container->invalidateDirtyViews();
        else
            child->invalid();
    }
}

CPoint CViewContainer::toLocal(const CPoint& where) const { return {where.x - size.left, where.y - size.top}; }

CView* CViewContainer::findTopmostChildAt(const CPoint& local, const CButtonState& buttons, std::size_t below) const {
    // Scans down from index below - 1 to 0, so a repeat call with a smaller bound skips children
    // already tried.
    for (std::size_t i = below; i-- > 0;) {
        CView* child = children[i];
        if (takesMouse(child) && child->hitTest(local, buttons)) return child;
    }
    return nullptr;
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons) {
    mouseDownView = nullptr;
    const CPoint local = toLocal(where);
    // A transparent child that does not take the press lets it fall to children below it; an
    // opaque one stops the search.
    for (std::size_t below = children.size(); below > 0;) {
        CView* child = findTopmostChildAt(local, buttons, below);
        if (child == nullptr) break;
        below = static_cast<std::size_t>(std::find(children.begin(), children.end(), child) - children.begin());

        // A consumed modifier click never reaches the child.
        if (listenerConsumesClick(child, buttons)) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
        // Focus moves before the child sees the press.
        if (child->wantsFocus() && parentFrame) parentFrame->setFocusView(child);

        CPoint childPoint = local;
        const CMouseEventResult result = child->onMouseDown(childPoint, buttons);
        // Only kMouseEventHandled captures the child for the following moves and release.
        if (result == kMouseEventHandled) {
            mouseDownView = child;
            return result;
        }
        if (result == kMouseDownEventHandledButDontNeedMovedOrUpEvents) return result;
        if (!child->getTransparency()) return kMouseEventNotHandled;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (mouseDownView == nullptr) return kMouseEventNotHandled;
    CPoint local = toLocal(where);
    const CMouseEventResult result = mouseDownView->onMouseMoved(local, buttons);
    // A child that declines a move loses the capture; handled or not implemented keeps it.
    if (result != kMouseEventHandled && result != kMouseEventNotImplemented) mouseDownView = nullptr;
    return result;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons) {
    if (mouseDownView == nullptr) return kMouseEventNotHandled;
    CView* target = mouseDownView;
    // Capture ends before the child's handler runs, so the container is free whatever that handler
    // does.
    mouseDownView = nullptr;
    CPoint local = toLocal(where);
    return target->onMouseUp(local, buttons);
}

bool CViewContainer::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) {
    const CPoint local = toLocal(where);
    // The wheel goes topmost first; a handling child ends the search, an opaque one ends it with
    // false and a transparent one passes it on.
    for (std::size_t i = children.size(); i-- > 0;) {
        CView* child = children[i];
        if (!takesMouse(child) || !child->hitTest(local, buttons)) continue;
        if (child->onWheel(local, distance, buttons)) return true;
        if (!child->getTransparency()) return false;
    }
    return false;
}

void CViewContainer::attached(CView* parent) {
    CView::attached(parent);
    // Children are attached again so they copy the frame of the container's new parent.
    for (CView* child : children) child->attached(this);
}

void CViewContainer::detachFromFrame() {
    // Children leave the frame first, then the capture is dropped, then the container leaves
    // itself.
    for (CView* child : children) child->detachFromFrame();
    mouseDownView = nullptr;
    CView::detachFromFrame();
}

bool CViewContainer::isTypeOf(const char* className) const {
    return std::strcmp(className, "CViewContainer") == 0 || CView::isTypeOf(className);
}

// Lets derived containers drop the capture without removing a view.
void CViewContainer::clearMouseDownView() { mouseDownView = nullptr; }
