// The panel as built: sizes from the images, every control inside the panel under its tag.
// (The size a host reads before opening is checked through the module.)
#include <gtest/gtest.h>

#include <set>

#include "EditorFixture.h"
#include "editor/ControlLayout.h"
#include "ui/CBitmap.h"

namespace {

using editor_test::EditorFixture;

TEST(EditorLayout, EveryControlIsBuiltFromItsImageInsideThePanelUnderItsOwnTag) {
    EditorFixture f;
    ASSERT_TRUE(f.open());
    const CRect panel(0, 0, 990, 430);
    std::set<int32_t> tags;
    for (const ControlLayoutRow& row : ControlLayout) {
        SCOPED_TRACE(row.imageName);
        EXPECT_TRUE(tags.insert(row.tag).second) << "tag used twice: " << row.tag;
        CControl* control = f.editor->controlAt(row.tag);
        ASSERT_NE(nullptr, control);
        EXPECT_EQ(row.tag, control->getTag());

        CBitmap image(row.imageName);
        ASSERT_GT(image.getWidth(), 0);
        const CRect& view = control->getViewSize();
        EXPECT_TRUE(panel.rectInside(view));
        EXPECT_DOUBLE_EQ(image.getWidth(), view.getWidth());
        if (row.kind() == ControlKind::verticalSlider) {
            EXPECT_LT(image.getHeight(), view.getHeight()) << "the handle travels inside the view";
        } else {
            EXPECT_DOUBLE_EQ(image.getHeight(), view.getHeight() * row.count) << "one picture, unrounded";
        }
    }
    EXPECT_TRUE(panel.rectInside(f.editor->displayLabel()->getViewSize()));
    EXPECT_TRUE(panel.rectInside(f.editor->displayHighlightLabel()->getViewSize()));
}

}  // namespace
