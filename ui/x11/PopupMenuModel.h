// What the pop-up menu window shows and how selection moves through it, apart from X11: the
// rows, their geometry, the highlighted row, scrolling when the list is taller than the
// screen, and the placement on the screen.
#pragma once

#include <string>
#include <vector>

struct PopupMenuEntry {
    enum class Kind { item, separator, heading };
    std::string title;
    Kind kind = Kind::item;
    bool enabled = true;

    bool selectable() const { return kind == Kind::item && enabled; }
};

struct PopupPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class PopupMenuModel {
public:
    static constexpr int kRowHeight = 20;
    static constexpr double kTextLeft = 19.2;
    static constexpr int kTextRightMargin = 20;
    static constexpr int kMinWidth = 80;
    static constexpr int kBorder = 1;

    explicit PopupMenuModel(std::vector<PopupMenuEntry> entries);

    const std::vector<PopupMenuEntry>& entries() const { return entries_; }
    int highlighted() const { return highlighted_; }
    int firstVisible() const { return firstVisible_; }
    int visibleRows() const { return visibleRows_; }

    // Places a menu whose widest title measures `widestText` pixels with its top-left corner
    // at (x, y) on a screen of the given size, moved left or up when it would cross an edge
    // and cut to the screen's height (the rest scrolls).
    PopupPlacement place(int x, int y, double widestText, int screenWidth, int screenHeight);

    // The entry at a point in window coordinates, -1 outside the rows.
    int entryAt(int x, int y, int width) const;
    // Highlights the entry at a pointer position, if selectable; else clears the highlight.
    // True when the highlight changed.
    bool highlightAt(int x, int y, int width);
    // Moves the highlight to the next selectable entry in `direction` (+1 down, -1 up),
    // wrapping around, and scrolls it into view.
    void moveHighlight(int direction);
    // Scrolls by whole rows; true when the view moved.
    bool scroll(int rows);

    // The window-relative top of the entry's row.
    int rowTop(int entry) const { return kBorder + (entry - firstVisible_) * kRowHeight; }

private:
    void scrollIntoView(int entry);

    std::vector<PopupMenuEntry> entries_;
    int highlighted_ = -1;
    int firstVisible_ = 0;
    int visibleRows_ = 0;
};
