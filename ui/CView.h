// The base of everything on the panel: a rectangle in its parent's coordinates that can draw
// itself, take mouse and key events and ask to be redrawn. Reference counted; a container
// owns its children.
#pragma once

#include <cstdint>

#include "ui/CBaseObject.h"
#include "ui/CButtonState.h"
#include "ui/CDrawContext.h"
#include "ui/CMouseEventResult.h"
#include "ui/CRect.h"
#include "vst/aeffectx.h"

class CBitmap;
class CFrame;
class CViewContainer;

class CView : public CBaseObject {
public:
    explicit CView(const CRect& size);
    ~CView() override;

    // Drawing
    virtual void draw(CDrawContext* context);
    // Draws the part of the view inside `update`; plain views simply draw all of it.
    virtual void drawRect(CDrawContext* context, const CRect& update);
    virtual bool isDirty() const { return dirty; }
    virtual void setDirty(bool state = true) { dirty = state; }
    // Clears the dirty state and asks the frame to repaint the view's rectangle.
    virtual void invalid();
    // `rect` is in the same coordinates as the view's own rectangle (its parent's).
    virtual void invalidRect(const CRect& rect);

    void setBackground(CBitmap* bitmap);
    CBitmap* getBackground() const { return background; }

    // Geometry
    const CRect& getViewSize() const { return size; }
    virtual void setViewSize(const CRect& newSize, bool invalidate = true);
    const CRect& getMouseableArea() const { return mouseableArea; }
    void setMouseableArea(const CRect& area) { mouseableArea = area; }
    CCoord getWidth() const { return size.getWidth(); }
    CCoord getHeight() const { return size.getHeight(); }
    // Converts a point in this view's parent coordinates to frame coordinates.
    CPoint localToFrame(const CPoint& point) const;

    // State
    virtual void setVisible(bool state);
    bool isVisible() const { return visible && alpha > 0.0f; }
    void setMouseEnabled(bool state) { mouseEnabled = state; }
    bool getMouseEnabled() const { return mouseEnabled; }
    virtual void setTransparency(bool state);
    bool getTransparency() const { return transparent; }
    virtual void setAlphaValue(float newAlpha);
    float getAlphaValue() const { return alpha; }
    void setWantsFocus(bool state) { focusWanted = state; }
    bool wantsFocus() const { return focusWanted; }

    // Mouse and keys. Points are in the parent's coordinates.
    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    virtual bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons);
    // Above 0 when the key was used; -1 passes it on to the parent.
    virtual std::int32_t onKeyDown(VstKeyCode& keyCode);
    virtual std::int32_t onKeyUp(VstKeyCode& keyCode);
    virtual bool hitTest(const CPoint& where, const CButtonState& buttons = CButtonState());

    // Tree
    virtual void attached(CView* parent);
    virtual void removed(CView* parent);
    bool isAttached() const { return parentView != nullptr; }
    CView* getParentView() const { return parentView; }
    CFrame* getFrame() const { return parentFrame; }

    virtual bool isTypeOf(const char* className) const;

protected:
    friend class CViewContainer;
    // Leaves the frame's tree: the frame forgets focus, capture and timers of this view.
    virtual void detachFromFrame();

    CRect size;
    CRect mouseableArea;
    CView* parentView = nullptr;
    CFrame* parentFrame = nullptr;
    CBitmap* background = nullptr;
    float alpha = 1.0f;
    bool visible = true;
    bool mouseEnabled = true;
    bool transparent = false;
    bool dirty = false;
    bool focusWanted = false;
};
