// The editor of the built module in real X11 windows: opened through the host library inside
// a host window on a virtual X server, driven with synthetic input, read back as pixels.
// gtest goes before Xlib, whose macros (None, Bool) would rewrite gtest's names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <dirent.h>

#include <chrono>
#include <vector>

#include "EditorSession.h"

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

std::unique_ptr<EditorSession> startVelmora() {
    std::string error;
    auto session = EditorSession::start(VELMORA_MODULE_PATH, error);
    EXPECT_TRUE(session) << error;
    if (session) session->idle(3);
    return session;
}

size_t openDescriptors() {
    size_t count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir) != nullptr) ++count;
        closedir(dir);
    }
    return count;
}

int hostErrors = 0;
int countHostError(Display*, XErrorEvent*) {
    ++hostErrors;
    return 0;
}

std::vector<uint32_t> sliderColumn(EditorSession& session, int left) {
    return session.pixels(left, kSliderTop, kInsideHandle * 2, kSliderTravel);
}

}  // namespace

TEST(EditorX11, DraggingASliderReportsOneGestureWithTheNewValue) {
    auto session = startVelmora();
    ASSERT_TRUE(session);
    session->plugin().setParameter(kCutoffTag, 0.0f);
    session->idle(2);
    session->plugin().host().edits().clear();

    // From the middle of the track to near its top: the value jumps to the press, then rises.
    session->drag(kCutoffLeft + kInsideHandle, kSliderTop + kSliderTravel / 2, kCutoffLeft + kInsideHandle,
                  kSliderTop + 10);

    const std::vector<EditRecord> edits = session->plugin().host().edits().snapshot();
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
    EXPECT_EQ(session->plugin().getParameter(kCutoffTag), lastAutomated);
}

TEST(EditorX11, AValueSetByTheHostMovesTheControlOnTheNextIdle) {
    auto session = startVelmora();
    ASSERT_TRUE(session);
    session->plugin().setParameter(kCutoffTag, 0.0f);
    session->idle(2);
    const auto cutoffAtZero = sliderColumn(*session, kCutoffLeft);
    const auto resonanceBefore = sliderColumn(*session, kResonanceLeft);

    session->plugin().setParameter(kCutoffTag, 1.0f);
    EXPECT_EQ(sliderColumn(*session, kCutoffLeft), cutoffAtZero) << "drawn before any idle";
    session->idle(1);
    EXPECT_NE(sliderColumn(*session, kCutoffLeft), cutoffAtZero);
    EXPECT_EQ(sliderColumn(*session, kResonanceLeft), resonanceBefore);
    // No gesture: a host's own change is not reported back to it.
    EXPECT_TRUE(session->plugin().host().edits().snapshot().empty());
}

// Fifty openings leave no descriptor behind (each opening has its own X connection); the
// sanitizer build checks the memory.
TEST(EditorX11, OpeningAndClosingFiftyTimesLeaksNothing) {
    auto session = startVelmora();
    ASSERT_TRUE(session);
    session->plugin().closeEditor();
    const size_t descriptors = openDescriptors();
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(session->openEditor()) << "opening " << i;
        session->idle(2, 1);
        session->plugin().closeEditor();
    }
    EXPECT_EQ(openDescriptors(), descriptors);
}

// A host that destroys its window before closing the editor: the editor's requests on its
// dead window must neither end the process nor reach the host's error handler, and the
// host's handler stays installed.
TEST(EditorX11, TheHostDestroyingItsWindowFirstIsSurvived) {
    auto session = startVelmora();
    ASSERT_TRUE(session);
    hostErrors = 0;
    const XErrorHandler before = XSetErrorHandler(countHostError);

    session->window().destroyWindow();
    session->plugin().setParameter(kCutoffTag, 0.25f);
    session->idle(5);
    session->plugin().setParameter(kCutoffTag, 0.75f);
    session->plugin().closeEditor();

    EXPECT_EQ(hostErrors, 0);
    EXPECT_EQ(XSetErrorHandler(before), countHostError);
}

// Without idle calls nothing is drawn or dispatched, and nothing blocks: input piles up on the
// editor's connection, the host keeps setting values, and closing still returns at once.
TEST(EditorX11, AHostThatNeverIdlesDoesNotHang) {
    std::string error;
    auto session = EditorSession::start(VELMORA_MODULE_PATH, error);
    ASSERT_TRUE(session) << error;
    const auto started = std::chrono::steady_clock::now();
    Display* display = session->window().display();
    for (int i = 0; i < 200; ++i) {
        session->plugin().setParameter(kCutoffTag, static_cast<float>(i % 100) / 100.0f);
        XWarpPointer(display, None, session->window().id(), 0, 0, 0, 0, kCutoffLeft + kInsideHandle,
                     kSliderTop + i % kSliderTravel);
    }
    XSync(display, False);
    session->plugin().closeEditor();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(session->plugin().host().edits().snapshot().empty());
}
