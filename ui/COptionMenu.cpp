/*
 * Holds menu entries and shows them through the frame's popupMenu on a left press. vmax follows
 * the last entry's index so the value range matches the list, and setValue accepts only indexes
 * inside it. popup() opens an edit around the modal menu, reports only a selectable choice and
 * records the outcome in lastResult.
 */
#include "ui/COptionMenu.h"

#include <cstring>

#include "ui/CBitmap.h"
#include "ui/CFrame.h"
#include "ui/ViewStyles.h"

COptionMenu::COptionMenu(const CRect& viewSize, CControlListener* controlListener, std::int32_t controlTag,
                         CBitmap* backgroundBitmap, CBitmap* openBitmap, std::int32_t menuStyle)
    : CControl(viewSize, controlListener, controlTag, backgroundBitmap), bitmapWhenOpen(openBitmap), style(menuStyle) {
    if (bitmapWhenOpen) bitmapWhenOpen->remember();
    // An empty menu's range is 0 to 0; setMin and setMax do nothing, so only changes to the
    // entries move vmax.
    vmin = 0.0f;
    vmax = 0.0f;
    setWantsFocus(true);
}

COptionMenu::~COptionMenu() {
    if (bitmapWhenOpen) bitmapWhenOpen->forget();
}

CMenuItem* COptionMenu::addEntry(const char* title, std::int32_t flags) {
    const std::string itemTitle = title ? title : "";
    if (itemTitle == "-") return addSeparator();
    entries.push_back(std::make_unique<CMenuItem>(itemTitle, flags));
    // With three entries vmax is 2.
    vmax = static_cast<float>(entries.size() - 1);
    return entries.back().get();
}

CMenuItem* COptionMenu::addSeparator() {
    entries.push_back(std::make_unique<CMenuItem>("", CMenuItem::kSeparator));
    vmax = static_cast<float>(entries.size() - 1);
    return entries.back().get();
}

CMenuItem* COptionMenu::getEntry(int index) const {
    if (index < 0 || index >= getNbEntries()) return nullptr;
    return entries[static_cast<std::size_t>(index)].get();
}

void COptionMenu::removeAllEntry() {
    entries.clear();
    vmax = 0.0f;
    value = 0.0f;
    currentIndex = -1;
}

bool COptionMenu::checkEntry(int index, bool checked) {
    CMenuItem* item = getEntry(index);
    if (item == nullptr || item->isSeparator()) return false;
    item->setChecked(checked);
    return true;
}

void COptionMenu::setValue(float newValue) {
    const int index = static_cast<int>(newValue);
    // Fractions truncate, so 2.7 picks entry 2; the sign is checked on the float because -0.5
    // would truncate to 0.
    if (newValue < 0.0f || index >= getNbEntries()) return;
    currentIndex = index;
    value = static_cast<float>(index);
}

CPoint COptionMenu::popupPosition() const {
    // kPopupStyle opens the menu over the view from its top-left corner; otherwise it opens below
    // the bottom-left corner.
    const CPoint corner(size.left, (style & kPopupStyle) ? size.top : size.bottom);
    return localToFrame(corner);
}

bool COptionMenu::popup() {
    if (parentFrame == nullptr) return false;
    // The listener may close the window from its report; stay alive until the end.
    remember();
    beginEdit();
    lastResult = parentFrame->popupMenu(*this, popupPosition());
    const CMenuItem* chosen = getEntry(lastResult);
    // A separator, a heading, a disabled entry or -1 from a dismissed menu counts as no choice and
    // leaves the value alone.
    const bool choiceMade = chosen != nullptr && chosen->isSelectable();
    if (choiceMade) {
        setValue(static_cast<float>(lastResult));
        valueChanged();
        invalid();
    } else {
        lastResult = -1;
    }
    endEdit();
    forget();
    return choiceMade;
}

void COptionMenu::draw(CDrawContext* context) {
    if (background) background->draw(context, size);
    setDirty(false);
}

CMouseEventResult COptionMenu::onMouseDown(CPoint& /*where*/, const CButtonState& buttons) {
    if (!buttons.has(kLButton)) return kMouseEventNotHandled;
    popup();
    // The modal menu has already returned, so the view needs no further events from this press.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool COptionMenu::isTypeOf(const char* className) const {
    return std::strcmp(className, "COptionMenu") == 0 || CControl::isTypeOf(className);
}
