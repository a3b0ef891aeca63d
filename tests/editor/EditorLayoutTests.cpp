// The panel as built: sizes from the images, every control inside the panel at its tag, and
// the window size a host reads before opening.
#include <gtest/gtest.h>

#include <set>

#include "EditorFixture.h"
#include "editor/ControlLayout.h"
#include "ui/CBitmap.h"

namespace {

using editor_test::EditorFixture;

const char* classOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::animKnob: return "CAnimKnob";
        case ControlKind::sequenceFader: return "CSequenceFader";
        case ControlKind::onOffButton: return "COnOffButton";
        case ControlKind::pitchWheel: return "CPitchWheel";
        case ControlKind::movieBitmap: return "CMovieBitmap";
        case ControlKind::kickButton: return "CKickButton";
        case ControlKind::rockerSwitch: return "CRockerSwitch";
        case ControlKind::verticalSlider: return "CVerticalSlider";
    }
    return "";
}

TEST(EditorLayout, BeforeOpeningTheEditorReportsThePanelSize) {
    EditorFixture f;
    ERect* rect = nullptr;
    ASSERT_TRUE(f.editor->getRect(&rect));
    EXPECT_EQ(990, rect->right - rect->left);
    EXPECT_EQ(430, rect->bottom - rect->top);
    EXPECT_EQ(nullptr, f.editor->getFrame());
    EXPECT_NE(0, f.plugin->getAeffect()->flags & effFlagsHasEditor);
}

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
        EXPECT_TRUE(control->isTypeOf(classOf(row.kind())));

        CBitmap image(row.imageName);
        ASSERT_GT(image.getWidth(), 0);
        const CRect& view = control->getViewSize();
        EXPECT_TRUE(panel.rectInside(view));
        EXPECT_EQ(CPoint(row.x, row.y), view.getTopLeft());
        EXPECT_DOUBLE_EQ(image.getWidth(), view.getWidth());
        if (row.kind() == ControlKind::verticalSlider) {
            // The handle travels inside the view.
            EXPECT_LT(image.getHeight(), view.getHeight());
        } else {
            // One picture of the strip, unrounded.
            EXPECT_DOUBLE_EQ(image.getHeight(), view.getHeight() * row.count);
        }
    }
    // Every parameter the panel shows has its control; the others show nowhere.
    for (int32_t tag = 0; tag < 59; ++tag) EXPECT_EQ(tags.count(tag) == 1, f.editor->controlAt(tag) != nullptr) << tag;
}

TEST(EditorLayout, TheDisplayLabelsAndMenuLieInsideThePanelAndTheMenuButtonOpensTheMenu) {
    EditorFixture f;
    ASSERT_TRUE(f.open());
    const CRect panel(0, 0, 990, 430);
    EXPECT_TRUE(panel.rectInside(f.editor->displayLabel()->getViewSize()));
    EXPECT_TRUE(panel.rectInside(f.editor->displayHighlightLabel()->getViewSize()));
    auto* window = static_cast<OffscreenPlatformFrame*>(f.editor->getFrame()->getPlatformFrame());
    f.click(EditorFixture::centreOf(*f.editor->displayLabel()));
    EXPECT_EQ(1, window->popupCount());
}

}  // namespace
