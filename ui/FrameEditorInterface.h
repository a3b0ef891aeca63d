// What a frame asks of the editor that owns it: the edit brackets the host must hear about,
// the knob mode and permission to resize.
#pragma once

#include <cstdint>

#include "ui/CRect.h"
#include "ui/ViewStyles.h"

class FrameEditorInterface {
public:
    virtual ~FrameEditorInterface() = default;
    virtual void beginEdit(std::int32_t /*tag*/) {}
    virtual void endEdit(std::int32_t /*tag*/) {}
    virtual std::int32_t getKnobMode() const { return kCircularMode; }
    virtual bool beforeSizeChange(const CRect& /*newSize*/, const CRect& /*oldSize*/) { return true; }
};
