/*
 * Builds each panel control from one layout row and its loaded image. controlRect sizes the view
 * from the image and the row's count. createControl then switches on the row's kind and passes the
 * view, tag, image and listener to the matching constructor. Knobs, sequence faders and the pitch
 * wheel also take the row's inverted-image option, and sliders draw only their handle.
 */
#include "editor/ControlFactory.h"

#include "editor/CPitchWheel.h"
#include "editor/CSequenceFader.h"
#include "ui/CAnimKnob.h"
#include "ui/CBitmap.h"
#include "ui/CKickButton.h"
#include "ui/CMovieBitmap.h"
#include "ui/COnOffButton.h"
#include "ui/CRockerSwitch.h"
#include "ui/CVerticalSlider.h"

namespace {

// Half of the 0..1 value range: the pitch wheel starts here and is given this as its spring-back
// value.
constexpr float kWheelCentre = 0.5f;

CControl* createKnob(const ControlLayoutRow& row, const CRect& view, CBitmap* image, CControlListener* listener) {
    auto* knob = new CAnimKnob(view, listener, row.tag, image, CPoint(0, 0));
    knob->setInverseBitmap(row.invertedImage());
    return knob;
}

CControl* createSequenceFader(const ControlLayoutRow& row, const CRect& view, CBitmap* image,
                             CControlListener* listener) {
    auto* fader = new CSequenceFader(view, listener, row.tag, image, CPoint(0, 0));
    fader->setInverseBitmap(row.invertedImage());
    return fader;
}

CControl* createPitchWheel(const ControlLayoutRow& row, const CRect& view, CBitmap* image,
                           CControlListener* listener) {
    auto* wheel = new CPitchWheel(view, listener, row.tag, image, CPoint(0, 0));
    wheel->setValue(kWheelCentre);
    wheel->setSpringBackValue(kWheelCentre);
    wheel->setInverseBitmap(row.invertedImage());
    return wheel;
}

// Only the handle is drawn: the panel's own slider slots show through.
CControl* createSlider(const ControlLayoutRow& row, const CRect& view, CBitmap* handle, CControlListener* listener) {
    // The row's count goes in as the slider's length in pixels, matching controlRect, which makes
    // a slider's view exactly count pixels tall.
    return new CVerticalSlider(view, listener, row.tag, CPoint(0, 0), row.count, handle, nullptr, CPoint(0, 0),
                               kBottom | kVertical);
}

}  // namespace

CRect controlRect(const ControlLayoutRow& row, CCoord imageWidth, CCoord imageHeight) {
    const auto x = static_cast<CCoord>(row.x);
    const auto y = static_cast<CCoord>(row.y);
    // A slider's height is its travel, not a share of the handle image: a row at y 96 with travel
    // 116 spans y 96 to 212.
    if (row.kind() == ControlKind::verticalSlider) return {x, y, x + imageWidth, y + static_cast<CCoord>(row.count)};
    // Other kinds get one picture's height, for example an image 54 px tall with count 4 gives a
    // view 13.5 px tall; a count of 0 or less yields a zero-height view instead of a division by
    // zero.
    const CCoord pictureHeight = row.count > 0 ? imageHeight / static_cast<CCoord>(row.count) : 0.0;
    return {x, y, x + imageWidth, y + pictureHeight};
}

CControl* createControl(const ControlLayoutRow& row, CBitmap* image, CControlListener* listener) {
    // image is dereferenced here before any kind is checked, so it must not be null.
    const CRect view = controlRect(row, image->getWidth(), image->getHeight());
    switch (row.kind()) {
        case ControlKind::animKnob: return createKnob(row, view, image, listener);
        case ControlKind::sequenceFader: return createSequenceFader(row, view, image, listener);
        case ControlKind::onOffButton: return new COnOffButton(view, listener, row.tag, image, 0);
        case ControlKind::pitchWheel: return createPitchWheel(row, view, image, listener);
        case ControlKind::movieBitmap: return new CMovieBitmap(view, listener, row.tag, image, CPoint(0, 0));
        case ControlKind::kickButton: return new CKickButton(view, listener, row.tag, image, CPoint(0, 0));
        case ControlKind::rockerSwitch:
            return new CRockerSwitch(view, listener, row.tag, image, CPoint(0, 0), kVertical);
        case ControlKind::verticalSlider: return createSlider(row, view, image, listener);
    }
    // Reached only when the low byte of kindAndOptions names none of the eight kinds; the caller
    // then receives null.
    return nullptr;
}
