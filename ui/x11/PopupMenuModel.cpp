// Rows, selection, scrolling and placement of the pop-up menu; see PopupMenuModel.h.
#include "ui/x11/PopupMenuModel.h"

#include <algorithm>
#include <cmath>

// Every row counts as visible until place cuts the list to the screen's height.
PopupMenuModel::PopupMenuModel(std::vector<PopupMenuEntry> entries)
    : entries_(std::move(entries)), visibleRows_(static_cast<int>(entries_.size())) {}

PopupPlacement PopupMenuModel::place(int x, int y, double widestText, int screenWidth, int screenHeight) {
    const int count = static_cast<int>(entries_.size());
    // Rows that fit between the one-pixel borders, at least one even on a screen shorter than a
    // row; a height of 1080 gives (1080 - 2) / 20 = 53 rows.
    const int rowsThatFit = std::max(1, (screenHeight - 2 * kBorder) / kRowHeight);
    visibleRows_ = std::max(1, std::min(count, rowsThatFit));

    PopupPlacement p;
    // Text starts at kTextLeft: a widest title of 100.3 px gives ceil(119.5) = 120, plus 20 = 140.
    // The width is never below 80 and is then cut to the screen width.
    p.width = std::max(kMinWidth, static_cast<int>(std::ceil(kTextLeft + widestText)) + kTextRightMargin);
    p.width = std::min(p.width, screenWidth);
    p.height = visibleRows_ * kRowHeight + 2 * kBorder;
    // The max with 0 keeps clamp's range valid when the menu is as wide or as tall as the screen;
    // the menu then sits at the 0 edge.
    p.x = std::clamp(x, 0, std::max(0, screenWidth - p.width));
    p.y = std::clamp(y, 0, std::max(0, screenHeight - p.height));
    return p;
}

int PopupMenuModel::entryAt(int x, int y, int width) const {
    if (x < 0 || x >= width || y < kBorder) return -1;
    // With firstVisible_ 3, y = 45 gives row (45 - 1) / 20 = 2, which is entry 5; the top border
    // is already excluded by the y check above.
    const int row = (y - kBorder) / kRowHeight;
    if (row >= visibleRows_) return -1;
    const int entry = firstVisible_ + row;
    return entry < static_cast<int>(entries_.size()) ? entry : -1;
}

bool PopupMenuModel::highlightAt(int x, int y, int width) {
    int entry = entryAt(x, y, width);
    if (entry >= 0 && !entries_[static_cast<size_t>(entry)].selectable()) entry = -1;
    if (entry == highlighted_) return false;
    highlighted_ = entry;
    return true;
}

void PopupMenuModel::moveHighlight(int direction) {
    const int count = static_cast<int>(entries_.size());
    if (count == 0) return;
    int entry = highlighted_;
    // Without a highlight, the search starts just outside the list, so the first step lands on
    // entry 0 going down or on the last entry going up.
    if (entry < 0) entry = direction > 0 ? -1 : count;
    // At most count steps, so a menu with no selectable entry leaves the highlight unchanged
    // instead of looping forever.
    for (int step = 0; step < count; ++step) {
        // The double modulo keeps the index non-negative when stepping up from 0: with 5 entries,
        // ((0 - 1) % 5 + 5) % 5 = 4.
        entry = ((entry + direction) % count + count) % count;
        if (entries_[static_cast<size_t>(entry)].selectable()) {
            highlighted_ = entry;
            scrollIntoView(entry);
            return;
        }
    }
}

bool PopupMenuModel::scroll(int rows) {
    // The highest first row that still fills the window; 0 when every entry fits.
    const int last = std::max(0, static_cast<int>(entries_.size()) - visibleRows_);
    const int first = std::clamp(firstVisible_ + rows, 0, last);
    if (first == firstVisible_) return false;
    firstVisible_ = first;
    return true;
}

// Scrolls as little as needed: the entry ends up at the top when it was above the view, or at the
// bottom when it was below.
void PopupMenuModel::scrollIntoView(int entry) {
    if (entry < firstVisible_)
        firstVisible_ = entry;
    else if (entry >= firstVisible_ + visibleRows_)
        firstVisible_ = entry - visibleRows_ + 1;
}
