// Text labels, bitmaps from PNG resources, the option menu and the VST 2.4 editor binding.
#include <gtest/gtest.h>

#include <span>
#include <thread>
#include <vector>

#include "ToolkitRecorder.h"
#include "vst/AudioEffectX.h"
#include "ui/AEffGUIEditor.h"
#include "ui/CBitmap.h"
#include "ui/CKickButton.h"
#include "ui/CKnob.h"
#include "ui/COptionMenu.h"
#include "ui/CTextLabel.h"
#include "ui/ResourceLookup.h"
#include "ui/VirtualKey.h"

using namespace toolkit_test;

namespace {

using Log = std::vector<std::string>;

// The bitmap test fills this buffer and lookupOnePng serves it, so resizing it in place changes
// what the next lookup returns.
std::vector<unsigned char> encodedPng;

std::span<const unsigned char> lookupOnePng(std::string_view name) {
    // An empty span stands for an unknown resource.
    if (name != "Probe.png") return {};
    return encodedPng;
}

// This is cairo's write callback; the closure is the byte vector, and returning success lets cairo
// go on writing.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::vector<unsigned char>*>(closure)->insert(
        static_cast<std::vector<unsigned char>*>(closure)->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

TEST(Bitmap, DecodesPngResourcesByNameAndAMissingOneIsEmptyAndInert) {
    CBitmap* source = makeStrip(7, 5, 3);
    encodedPng.clear();
    // The strip holds 3 pictures of 7 × 5, so the PNG decodes to 7 × 15.
    cairo_surface_write_to_png_stream(source->getSurface(), appendBytes, &encodedPng);
    source->forget();
    setPngLookup(lookupOnePng);

    CBitmap* probe = new CBitmap("Probe.png");
    EXPECT_EQ(probe->getWidth(), 7);
    EXPECT_EQ(probe->getHeight(), 15);
    CBitmap* missing = new CBitmap("VelmNothing.png");
    EXPECT_FALSE(missing->isLoaded());
    EXPECT_EQ(missing->getWidth(), 0);
    EXPECT_EQ(missing->getHeight(), 0);
    // Half the bytes are cut off, so the next lookup returns a damaged PNG.
    encodedPng.resize(encodedPng.size() / 2);
    CBitmap* truncated = new CBitmap("Probe.png");
    EXPECT_EQ(truncated->getHeight(), 0) << "a damaged PNG gives no pixels";
    // The lookup is removed so later tests cannot load Probe.png.
    setPngLookup(nullptr);

    FrameFixture f;
    // The button takes the missing bitmap's size, which is 0 × 0.
    auto* button = f.add(new CKickButton(CRect(0, 0, missing->getWidth(), missing->getHeight()).offset(5, 5),
                                         &f.recorder, 102, missing));
    f.frame->idle();
    EXPECT_EQ(f.press(CPoint(5, 5)), kMouseEventNotHandled) << "a 0 x 0 view is never hit";
    EXPECT_EQ(button->getValue(), 0.0f);
    for (CBitmap* bitmap : {probe, missing, truncated}) bitmap->forget();
}

TEST(TextLabel, SameTextStaysCleanAndTextSitsOnTheCapHeightBaseline) {
    FrameFixture f;
    auto* label = f.add(new CTextLabel(CRect(314, 16, 514, 40)));
    label->setTransparency(true);
    label->setHoriAlign(kLeftText);
    label->setFontColor(CColor{141, 192, 71, 255});
    label->setText("Bell Chime");
    f.frame->idle();
    // The painted-rect log is cleared so that only the repaint from the repeated text can show up
    // in it.
    f.platform->clearPaintedRects();
    label->setText("Bell Chime");
    f.frame->idle();
    EXPECT_TRUE(f.platform->paintedRects().empty());

    int inked = 0;
    int fullColour = 0;
    for (int y = 16; y < 40; ++y) {
        for (int x = 314; x < 514; ++x) {
            inked += f.platform->pixel(x, y) != 0;
            // 0x8DC047 is the font colour {141, 192, 71} packed as RGB.
            fullColour += f.platform->pixel(x, y) == 0x8DC047u;
        }
    }
    EXPECT_GT(inked, 60) << "text drawn";
    EXPECT_GT(fullColour, 0) << "in the font colour";
    EXPECT_EQ(f.platform->pixel(313, 28) | f.platform->pixel(300, 28), 0u) << "and nowhere left of the label";

    cairo_t* cairo = cairo_create(f.platform->getSurface());
    cairo_select_font_face(cairo, "Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cairo, 12);
    // The origin is measured with a 12 px Arial face on the platform's own surface.
    const CPoint origin = label->textOrigin(cairo);
    cairo_destroy(cairo);
    EXPECT_EQ(origin.x, 314);
    EXPECT_NEAR(origin.y, 32.4, 0.6);

    label->setAlphaValue(0.0f);
    f.frame->idle();
    EXPECT_EQ(f.platform->pixel(330, 28), 0u) << "alpha 0 draws nothing";
}

TEST(OptionMenu, AChoiceIsReportedInsideTheEditAndTitlesAreReadAtEachOpening) {
    FrameFixture f;
    // A zero-size view at (302, 42); the test later expects the menu to open at that corner.
    auto* menu = f.add(new COptionMenu(CRect(302, 42, 302, 42), &f.recorder, 12347));
    // Every entry with i % 5 == 3 is a separator: 3, 8, 13 and 18.
    for (int i = 0; i < 20; ++i) menu->addEntry(i % 5 == 3 ? "-" : ("Entry " + std::to_string(i)).c_str());
    EXPECT_EQ(menu->getNbEntries(), 20) << "separators are entries";
    EXPECT_TRUE(menu->getEntry(3)->isSeparator());
    EXPECT_EQ(menu->getEntry(20), nullptr);

    // The platform's pop-up returns the scripted index instead of waiting for the user.
    f.platform->scriptPopupChoice(14);
    EXPECT_TRUE(menu->popup());
    EXPECT_EQ(f.recorder.take(), (Log{"begin 12347", "value 14", "end 12347"}));
    EXPECT_EQ(f.platform->lastPopupPosition(), CPoint(302, 42));
    f.platform->scriptPopupChoice(14);
    menu->popup();
    // A repeated choice is reported again even though the value does not change.
    EXPECT_EQ(f.recorder.take(), (Log{"begin 12347", "value 14", "end 12347"})) << "the same choice again";

    menu->getEntry(0)->setTitle("Renamed");
    // With nothing scripted, the pop-up is dismissed, yet an empty begin/end pair is still
    // reported.
    EXPECT_FALSE(menu->popup()) << "dismissed";
    EXPECT_EQ(f.recorder.take(), (Log{"begin 12347", "end 12347"}));
    EXPECT_EQ(f.platform->lastPopupTitles()[0], "Renamed");
    EXPECT_EQ(f.platform->lastPopupTitles()[3], "-");
    f.platform->scriptPopupChoice(8);
    EXPECT_FALSE(menu->popup()) << "a separator cannot be chosen";
    EXPECT_EQ(menu->getValue(), 14.0f);

    // There are only 20 entries, so 25 is out of range and the value stays 14.
    menu->setValue(25.0f);
    EXPECT_EQ(menu->getValue(), 14.0f) << "out of range is ignored";
    menu->removeAllEntry();
    const CMenuItem* first = menu->addEntry("First");
    EXPECT_EQ(menu->getEntry(0), first) << "indices restart at 0";
    COptionMenu loose(CRect(0, 0, 0, 0), &f.recorder, 1);
    EXPECT_FALSE(loose.popup()) << "not in a frame";
    // The log is emptied so that nothing from this test carries over.
    f.recorder.take();
}

namespace {

// Only the begin and end edit calls that reach the host are recorded here.
Log hostLog;

VstIntPtr recordingHost(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float) {
    if (opcode == audioMasterBeginEdit) hostLog.push_back("begin " + std::to_string(index));
    if (opcode == audioMasterEndEdit) hostLog.push_back("end " + std::to_string(index));
    // Only a version query gets an answer (2400); every other opcode gets 0.
    return opcode == audioMasterVersion ? 2400 : 0;
}

struct SilentEffect : AudioEffectX {
    // In the VST SDK the arguments after the host callback are 1 program and 4 parameters;
    // processing leaves the outputs untouched.
    SilentEffect() : AudioEffectX(recordingHost, 1, 4) {}
    void processReplacing(float**, float**, VstInt32) override {}
};

// A platform whose event pump calls the editor's idle again, as a modal loop might.
struct ReenteringPlatform : OffscreenPlatformFrame {
    explicit ReenteringPlatform(AEffEditor& editorToReenter)
        : OffscreenPlatformFrame(60, 40), editor(editorToReenter) {}
    void processEvents(CFrame&) override {
        // depth counts how many calls of processEvents are active at once; a re-entered idle would
        // pump again and raise maxDepth to 2.
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        editor.idle();
        --depth;
    }
    AEffEditor& editor;
    int depth = 0;
    int maxDepth = 0;
};

struct ProbeEditor : AEffGUIEditor {
    // ERect is ordered top, left, bottom, right, so this is 60 px wide and 40 px tall, matching
    // the frame.
    explicit ProbeEditor(AudioEffect* owner) : AEffGUIEditor(owner) { rect = {0, 0, 40, 60}; }
    bool open(void* window) override {
        // The base open comes first, and only then are the frame and its views made.
        AEffGUIEditor::open(window);
        frame = new CFrame(CRect(0, 0, 60, 40), this);
        auto pump = std::make_unique<ReenteringPlatform>(*this);
        // The frame takes ownership of the platform; the raw pointer is kept so the test can read
        // maxDepth.
        platform = pump.get();
        frame->open(std::move(pump));
        // The knob has tag 2 and no bitmaps, and its edits go to the local recorder.
        knob = new CKnob(CRect(0, 0, 60, 40), &listener, 2, nullptr, nullptr);
        frame->addView(knob);
        return true;
    }
    Recorder listener;
    CKnob* knob = nullptr;
    ReenteringPlatform* platform = nullptr;
};

}  // namespace

TEST(GuiEditor, HostRequestsReachTheFrameAndEditsReachTheHost) {
    auto* effect = new SilentEffect;
    auto* editor = new ProbeEditor(effect);
    AEffect* plugin = effect->getAeffect();
    EXPECT_NE(plugin->flags & effFlagsHasEditor, 0);

    ERect* rect = nullptr;
    // The editor's rect is valid before the editor is opened.
    EXPECT_EQ(plugin->dispatcher(plugin, effEditGetRect, 0, 0, &rect, 0), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right, 60) << "valid before open";
    VstKeyCode up{0, VKEY_UP, 0};
    EXPECT_EQ(plugin->dispatcher(plugin, effEditKeyDown, 0, VKEY_UP, nullptr, 0), 0) << "no frame yet";

    // The mode is set before the editor is opened, and opening overrides it.
    plugin->dispatcher(plugin, effSetEditKnobMode, 0, kCircularMode, nullptr, 0);
    plugin->dispatcher(plugin, effEditOpen, 0, 0, nullptr, 0);
    EXPECT_EQ(editor->getKnobMode(), kLinearMode) << "open selects linear knobs";
    EXPECT_EQ(plugin->dispatcher(plugin, effSetEditKnobMode, 0, kRelativCircularMode, nullptr, 0), 1);
    EXPECT_EQ(editor->getKnobMode(), kRelativCircularMode);

    CPoint where(10, 30);
    // The Control-click opens and closes an edit on tag 2, and the host records both.
    editor->getFrame()->onMouseDown(where, kLButton | kControl);
    EXPECT_EQ(hostLog, (Log{"begin 2", "end 2"}));
    EXPECT_TRUE(editor->onKeyDown(up)) << "the focused knob takes the arrow key";
    // The arrow key raises the knob by 0.1 from 0.5.
    EXPECT_EQ(editor->knob->getValue(), 0.6f);

    plugin->dispatcher(plugin, effEditIdle, 0, 0, nullptr, 0);
    // The call from another thread is accepted (it returns 1) but only queued.
    std::thread([&] { EXPECT_EQ(plugin->dispatcher(plugin, effEditKeyDown, 0, VKEY_UP, nullptr, 0), 1); }).join();
    EXPECT_EQ(editor->knob->getValue(), 0.6f) << "a key from another thread waits for idle";

    plugin->dispatcher(plugin, effEditIdle, 0, 0, nullptr, 0);
    // The queued key is applied at the next idle and adds another 0.1.
    EXPECT_FLOAT_EQ(editor->knob->getValue(), 0.7f);
    EXPECT_EQ(editor->platform->maxDepth, 1) << "idle does not re-enter itself";
    plugin->dispatcher(plugin, effEditClose, 0, 0, nullptr, 0);
    // Closing the editor drops its frame.
    EXPECT_EQ(editor->getFrame(), nullptr);
    plugin->dispatcher(plugin, effClose, 0, 0, nullptr, 0);
}
