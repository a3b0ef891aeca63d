// A view with a value, a tag and a listener. setValue only stores the (clamped) value: the
// change is noticed at the next idle because it differs from the value last drawn, which is
// why the editor may call it from any thread.
#pragma once

#include <cstdint>

#include "ui/CView.h"

class CControlListener;

class CControl : public CView {
public:
    CControl(const CRect& size, CControlListener* listener = nullptr, std::int32_t tag = 0,
             CBitmap* backgroundBitmap = nullptr);

    virtual void setValue(float newValue);
    float getValue() const { return value; }
    virtual void setValueNormalized(float normalized);
    float getValueNormalized() const;
    void bounceValue();

    virtual void setMin(float newMin) { vmin = newMin; }
    virtual void setMax(float newMax) { vmax = newMax; }
    float getMin() const { return vmin; }
    float getMax() const { return vmax; }
    float getRange() const { return vmax - vmin; }
    void setDefaultValue(float newDefault) { defaultValue = newDefault; }
    float getDefaultValue() const { return defaultValue; }
    float getOldValue() const { return oldValue; }
    void setWheelInc(float increment) { wheelIncrement = increment; }
    float getWheelInc() const { return wheelIncrement; }

    void setTag(std::int32_t newTag);
    std::int32_t getTag() const { return tag; }
    void setListener(CControlListener* newListener) { listener = newListener; }
    CControlListener* getListener() const { return listener; }

    // Tells the listener now, synchronously. The listener may change this control's value.
    virtual void valueChanged();
    // Edit brackets: only the outermost begin/end reaches the listener and the host.
    virtual void beginEdit();
    virtual void endEdit();
    bool isEditing() const { return editDepth > 0; }

    void setDirty(bool state = true) override;
    bool isDirty() const override;
    bool isTypeOf(const char* className) const override;

    // The default-value click: the left button alone with exactly Control held.
    static bool isDefaultValueClick(const CButtonState& buttons);

protected:
    // One wheel notch or arrow-key press of the continuous controls: `steps` wheel increments
    // (a tenth of one with `fine`) on the normalised value, reported as a complete edit of
    // its own when the value changed.
    void stepValue(float steps, bool fine);
    // Up and Right step up, Down and Left down, Shift steps finer: 1 when the key was used,
    // -1 when it was not.
    std::int32_t stepByArrowKey(const VstKeyCode& keyCode);

    CControlListener* listener;
    std::int32_t tag;
    float value = 0.0f;
    float vmin = 0.0f;
    float vmax = 1.0f;
    float defaultValue = 0.5f;
    float oldValue = 1.0f;
    float wheelIncrement = 0.1f;
    int editDepth = 0;
};
