// Placement on the screen, keyboard selection and scrolling of the pop-up menu.
#include <gtest/gtest.h>

#include "ui/x11/PopupMenuModel.h"

namespace {

using Kind = PopupMenuEntry::Kind;

// Each entry is built from a title alone, so every field but the name takes its default.
std::vector<PopupMenuEntry> items(int count) {
    std::vector<PopupMenuEntry> entries;
    for (int i = 0; i < count; ++i) entries.push_back({"entry " + std::to_string(i)});
    return entries;
}

}  // namespace

TEST(PopupMenuModel, StaysOnTheScreenAndScrollsWhenTallerThanIt) {
    PopupMenuModel near(items(30));
    // The menu is opened near the bottom-right corner. All 30 rows fit, so it is moved to stay on
    // the screen rather than shortened.
    const PopupPlacement p = near.place(1200, 900, 100.0, 1280, 1024);
    EXPECT_LE(p.x + p.width, 1280);
    EXPECT_LE(p.y + p.height, 1024);
    EXPECT_EQ(p.height, 30 * PopupMenuModel::kRowHeight + 2 * PopupMenuModel::kBorder);

    PopupMenuModel tall(items(100));
    const PopupPlacement t = tall.place(10, 500, 100.0, 1280, 1024);
    EXPECT_GE(t.y, 0);
    EXPECT_LE(t.y + t.height, 1024);
    // Only 51 of the 100 rows fit on a 1024 px screen, so the menu scrolls.
    EXPECT_EQ(tall.visibleRows(), 51);
    tall.moveHighlight(-1);  // up from nothing: the last entry, scrolled into view
    EXPECT_EQ(tall.highlighted(), 99);
    // 99 - 51 + 1 = 49, which makes entry 99 the last visible row.
    EXPECT_EQ(tall.firstVisible(), 49);
    EXPECT_EQ(tall.entryAt(5, t.height - 2, t.width), 99);
}

TEST(PopupMenuModel, SelectionSkipsSeparatorsHeadingsAndDisabledEntriesAndWraps) {
    // Entries 1 and 2 are not selectable by kind and entry 4 is disabled, so only 0 and 3 can take
    // the highlight.
    PopupMenuModel menu({{"Load"}, {"-", Kind::separator}, {"Heading", Kind::heading}, {"Save"},
                         {"Off", Kind::item, false}});
    const PopupPlacement p = menu.place(0, 0, 50.0, 1280, 1024);
    menu.moveHighlight(+1);
    EXPECT_EQ(menu.highlighted(), 0);
    menu.moveHighlight(+1);
    EXPECT_EQ(menu.highlighted(), 3);
    menu.moveHighlight(+1);
    EXPECT_EQ(menu.highlighted(), 0);
    menu.moveHighlight(-1);
    EXPECT_EQ(menu.highlighted(), 3);

    // The pointer over the separator's row clears the highlight; over "Save" it sets it.
    EXPECT_TRUE(menu.highlightAt(10, menu.rowTop(1) + 10, p.width));
    EXPECT_EQ(menu.highlighted(), -1);
    EXPECT_TRUE(menu.highlightAt(10, menu.rowTop(3) + 10, p.width));
    EXPECT_EQ(menu.highlighted(), 3);
    // An x equal to the width is outside the menu.
    EXPECT_EQ(menu.entryAt(p.width, menu.rowTop(3) + 10, p.width), -1);
}
