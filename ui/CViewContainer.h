// A view that holds child views, draws them in insertion order and routes mouse events to
// the topmost child under the pointer. Children are in the container's own coordinates.
#pragma once

#include <vector>

#include "ui/CColor.h"
#include "ui/CView.h"

class CViewContainer : public CView {
public:
    CViewContainer(const CRect& size, CBitmap* backgroundBitmap = nullptr);
    ~CViewContainer() override;

    // Takes over the caller's reference. Refuses a view that is already attached.
    virtual bool addView(CView* view);
    // Detaches the view and, unless told otherwise, drops the container's reference.
    virtual bool removeView(CView* view, bool withForget = true);
    virtual void removeAll(bool withForget = true);
    int getNbViews() const { return static_cast<int>(children.size()); }
    CView* getView(int index) const;
    bool isChild(const CView* view) const;

    void setBackgroundColor(const CColor& color);
    const CColor& getBackgroundColor() const { return backgroundColor; }

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& update) override;
    bool isDirty() const override;
    void invalidRect(const CRect& rect) override;
    // Invalidates every visible dirty view below, so the next paint redraws it.
    virtual void invalidateDirtyViews();

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;

    void attached(CView* parent) override;
    bool isTypeOf(const char* className) const override;

    // The child that took the last press and gets its moves and release, if any.
    CView* getMouseDownView() const { return mouseDownView; }

protected:
    void detachFromFrame() override;
    // Converts a point from the container's parent coordinates to its own.
    CPoint toLocal(const CPoint& where) const;
    CView* findTopmostChildAt(const CPoint& local, const CButtonState& buttons, std::size_t below) const;
    void clearMouseDownView();

    std::vector<CView*> children;
    CView* mouseDownView = nullptr;
    CColor backgroundColor = kBlackCColor;
};
