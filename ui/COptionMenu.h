// A list of entries shown as a modal pop-up below the view. Its value is the chosen entry's
// index; a choice is always reported, even the same index again. Shown through the frame's
// platform, so the menu itself never touches the window system.
#pragma once

#include <memory>
#include <vector>

#include "ui/CControl.h"
#include "ui/CMenuItem.h"

class COptionMenu : public CControl {
public:
    COptionMenu(const CRect& size, CControlListener* listener, std::int32_t tag, CBitmap* backgroundBitmap = nullptr,
                CBitmap* bitmapWhenOpen = nullptr, std::int32_t style = 0);
    ~COptionMenu() override;

    // A title of exactly "-" appends a separator.
    CMenuItem* addEntry(const char* title, std::int32_t flags = CMenuItem::kNoFlags);
    CMenuItem* addSeparator();
    CMenuItem* getEntry(int index) const;
    int getNbEntries() const { return static_cast<int>(entries.size()); }
    void removeAllEntry();
    bool checkEntry(int index, bool checked);

    void setValue(float newValue) override;
    void setMin(float) override {}
    void setMax(float) override {}
    int getCurrentIndex() const { return currentIndex; }
    int getLastResult() const { return lastResult; }

    // Shows the entries and waits for a choice. False when dismissed or not in a frame.
    bool popup();
    // Where the pop-up's top-left corner goes, in frame coordinates.
    CPoint popupPosition() const;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    bool isTypeOf(const char* className) const override;
    std::int32_t getStyle() const { return style; }
    CBitmap* getBitmapWhenOpen() const { return bitmapWhenOpen; }

private:
    std::vector<std::unique_ptr<CMenuItem>> entries;
    CBitmap* bitmapWhenOpen;
    std::int32_t style;
    int currentIndex = -1;
    int lastResult = -1;
};
