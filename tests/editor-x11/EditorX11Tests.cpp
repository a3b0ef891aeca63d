// The editor of the built module in real X11 windows: opened through the host library inside
// a host window on a virtual X server, driven with synthetic input, read back as pixels.
// gtest goes before Xlib, whose macros (None, Bool) would rewrite gtest's names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dirent.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "HostedEditor.h"
#include "params/ParamTable.h"

namespace {

// The filter cutoff slider (parameter 14) and its right-hand neighbour, resonance (15): view
// left and top in panel pixels, and the slider's travel.
constexpr int kCutoffTag = 14;
constexpr int kCutoffLeft = 505;
constexpr int kResonanceLeft = 544;
constexpr int kSliderTop = 96;
constexpr int kSliderTravel = 116;
// A column inside every slider handle, whatever its width.
constexpr int kInsideHandle = 5;

std::unique_ptr<HostedEditor> startVelmora() {
    std::string error;
    auto hosted = HostedEditor::start(VELMORA_MODULE_PATH, error);
    EXPECT_TRUE(hosted) << error;
    if (hosted) hosted->idle(3);
    return hosted;
}

size_t openDescriptors() {
    size_t count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir) != nullptr) ++count;
        closedir(dir);
    }
    return count;
}

// The option menu: the display opens it; its rows are 20 px, "Initialize Patch" is entry 12.
constexpr int kDisplayX = 410;
constexpr int kDisplayY = 27;
constexpr int kMenuTag = 12347;
constexpr int kInitializeEntry = 12;
constexpr int kMenuRowHeight = 20;

// Plays the user at the open pop-up menu, from a thread and connection of its own while the
// editor's idle call waits inside the menu: waits for the override-redirect window to show,
// then runs `act` with the display and the menu's top-left corner on the screen.
std::thread actOnPopupMenu(std::function<void(Display*, int, int)> act) {
    return std::thread([act = std::move(act)] {
        Display* display = XOpenDisplay(nullptr);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
            for (unsigned int i = 0; i < count; ++i) {
                XWindowAttributes a{};
                if (XGetWindowAttributes(display, children[i], &a) && a.override_redirect &&
                    a.map_state == IsViewable) {
                    XFree(children);
                    act(display, a.x, a.y);
                    XCloseDisplay(display);
                    return;
                }
            }
            if (children != nullptr) XFree(children);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        XCloseDisplay(display);  // never opened: the editor's idle stays blocked and the test times out
    });
}

void clickTheDisplay(HostedEditor& hosted) {
    Display* display = hosted.window().display();
    XWarpPointer(display, None, hosted.window().id(), 0, 0, 0, 0, kDisplayX, kDisplayY);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
}

int hostErrors = 0;
int countHostError(Display*, XErrorEvent*) {
    ++hostErrors;
    return 0;
}

std::vector<uint32_t> sliderColumn(HostedEditor& hosted, int left) {
    return hosted.pixels(left, kSliderTop, kInsideHandle * 2, kSliderTravel);
}

}  // namespace

TEST(EditorX11, DraggingASliderReportsOneGestureWithTheNewValue) {
    auto hosted = startVelmora();
    ASSERT_TRUE(hosted);
    hosted->plugin().setParameter(kCutoffTag, 0.0f);
    hosted->idle(2);
    hosted->plugin().host().edits().clear();

    // From the middle of the track to near its top: the value jumps to the press, then rises.
    hosted->drag(kCutoffLeft + kInsideHandle, kSliderTop + kSliderTravel / 2, kCutoffLeft + kInsideHandle,
                  kSliderTop + 10);

    const std::vector<EditRecord> edits = hosted->plugin().host().edits().snapshot();
    ASSERT_GE(edits.size(), 3u);
    EXPECT_EQ(edits.front().kind, EditKind::beginEdit);
    EXPECT_EQ(edits.front().index, kCutoffTag);
    EXPECT_EQ(edits.back().kind, EditKind::endEdit);
    EXPECT_EQ(edits.back().index, kCutoffTag);
    float lastAutomated = -1.0f;
    for (size_t i = 1; i + 1 < edits.size(); ++i) {
        EXPECT_EQ(edits[i].kind, EditKind::automate) << "record " << i;
        EXPECT_EQ(edits[i].index, kCutoffTag) << "record " << i;
        lastAutomated = edits[i].value;
    }
    EXPECT_GT(lastAutomated, 0.85f);
    EXPECT_EQ(hosted->plugin().getParameter(kCutoffTag), lastAutomated);
}

TEST(EditorX11, AValueSetByTheHostMovesTheControlOnTheNextIdle) {
    auto hosted = startVelmora();
    ASSERT_TRUE(hosted);
    hosted->plugin().setParameter(kCutoffTag, 0.0f);
    hosted->idle(2);
    const auto cutoffAtZero = sliderColumn(*hosted, kCutoffLeft);
    const auto resonanceBefore = sliderColumn(*hosted, kResonanceLeft);

    hosted->plugin().setParameter(kCutoffTag, 1.0f);
    EXPECT_EQ(sliderColumn(*hosted, kCutoffLeft), cutoffAtZero) << "drawn before any idle";
    hosted->idle(1);
    EXPECT_NE(sliderColumn(*hosted, kCutoffLeft), cutoffAtZero);
    EXPECT_EQ(sliderColumn(*hosted, kResonanceLeft), resonanceBefore);
    // No gesture: a host's own change is not reported back to it.
    EXPECT_TRUE(hosted->plugin().host().edits().snapshot().empty());
}

// Fifty openings leave no descriptor behind (each opening has its own X connection); the
// sanitizer build checks the memory.
TEST(EditorX11, OpeningAndClosingFiftyTimesLeaksNothing) {
    auto hosted = startVelmora();
    ASSERT_TRUE(hosted);
    hosted->plugin().closeEditor();
    const size_t descriptors = openDescriptors();
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(hosted->openEditor()) << "opening " << i;
        hosted->idle(2, 1);
        hosted->plugin().closeEditor();
    }
    EXPECT_EQ(openDescriptors(), descriptors);
}

// A host that destroys its window before closing the editor: the editor's requests on its
// dead window must neither end the process nor reach the host's error handler, and the
// host's handler stays installed.
TEST(EditorX11, TheHostDestroyingItsWindowFirstIsSurvived) {
    auto hosted = startVelmora();
    ASSERT_TRUE(hosted);
    hostErrors = 0;
    const XErrorHandler before = XSetErrorHandler(countHostError);

    hosted->window().destroyWindow();
    hosted->plugin().setParameter(kCutoffTag, 0.25f);
    hosted->idle(5);
    hosted->plugin().setParameter(kCutoffTag, 0.75f);
    hosted->plugin().closeEditor();

    EXPECT_EQ(hostErrors, 0);
    EXPECT_EQ(XSetErrorHandler(before), countHostError);
}

// A host that destroys the plug-in in the middle of a drag, without closing the editor and
// before the release: the plug-in takes its editor down first, and the host still gets the
// end of the edit it saw begin.
TEST(EditorX11, DestroyingThePlugInDuringADragEndsTheEdit) {
    auto hosted = startVelmora();
    ASSERT_TRUE(hosted);
    hosted->plugin().host().edits().clear();
    hosted->dragWithoutRelease(kCutoffLeft + kInsideHandle, kSliderTop + kSliderTravel / 2,
                               kCutoffLeft + kInsideHandle, kSliderTop + 10);
    ASSERT_FALSE(hosted->plugin().host().edits().snapshot().empty()) << "the drag reached the editor";

    hosted->plugin().closeWithEditorOpen();
    hosted->releaseButton();

    std::vector<EditKind> cutoffBrackets;
    for (const EditRecord& e : hosted->plugin().host().edits().snapshot())
        if (e.index == kCutoffTag && e.kind != EditKind::automate) cutoffBrackets.push_back(e.kind);
    EXPECT_EQ(cutoffBrackets, (std::vector<EditKind>{EditKind::beginEdit, EditKind::endEdit}));
}

// Without idle calls nothing is drawn or dispatched, and nothing blocks: input piles up on the
// editor's connection, the host keeps setting values, and closing still returns at once.
TEST(EditorX11, AHostThatNeverIdlesDoesNotHang) {
    std::string error;
    auto hosted = HostedEditor::start(VELMORA_MODULE_PATH, error);
    ASSERT_TRUE(hosted) << error;
    const auto started = std::chrono::steady_clock::now();
    Display* display = hosted->window().display();
    for (int i = 0; i < 200; ++i) {
        hosted->plugin().setParameter(kCutoffTag, static_cast<float>(i % 100) / 100.0f);
        XWarpPointer(display, None, hosted->window().id(), 0, 0, 0, 0, kCutoffLeft + kInsideHandle,
                     kSliderTop + i % kSliderTravel);
    }
    XSync(display, False);
    hosted->plugin().closeEditor();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(hosted->plugin().host().edits().snapshot().empty());
}

// The pop-up menu in its own window: Escape dismisses it with only the menu's begin and end
// reported; a click on "Initialize Patch" sets every parameter back to its default.
TEST(EditorX11, ThePopUpMenuIsDismissedByEscapeAndChoosesWithTheMouse) {
    auto hosted = startVelmora();
    ASSERT_TRUE(hosted);
    hosted->plugin().setParameter(kCutoffTag, 0.123f);
    hosted->idle(2);
    hosted->plugin().host().edits().clear();

    std::thread user = actOnPopupMenu([](Display* display, int, int) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Escape), True, CurrentTime);
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Escape), False, CurrentTime);
        XSync(display, False);
    });
    clickTheDisplay(*hosted);
    hosted->idle(3);  // returns once the menu is gone
    user.join();
    // The display's own gesture brackets the menu's; nothing is chosen, nothing automated.
    std::vector<EditKind> menuEdits;
    for (const EditRecord& e : hosted->plugin().host().edits().snapshot()) {
        EXPECT_NE(e.kind, EditKind::automate) << "parameter " << e.index;
        if (e.index == kMenuTag) menuEdits.push_back(e.kind);
    }
    EXPECT_EQ(menuEdits, (std::vector<EditKind>{EditKind::beginEdit, EditKind::endEdit}));
    EXPECT_EQ(hosted->plugin().getParameter(kCutoffTag), 0.123f);

    user = actOnPopupMenu([](Display* display, int menuX, int menuY) {
        const int rowY = menuY + 1 + kInitializeEntry * kMenuRowHeight + kMenuRowHeight / 2;
        XTestFakeMotionEvent(display, DefaultScreen(display), menuX + 30, rowY, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
    });
    clickTheDisplay(*hosted);
    hosted->idle(3);
    user.join();
    for (const ParamInfo& row : ParamTable) {
        const ParamInfo* last = lastRowForIndex(row.index);
        EXPECT_EQ(hosted->plugin().getParameter(row.index), toNormalised(*last, last->defaultValue))
            << row.key;
    }
}
