// The option menu and the patch rocker of the built module in a real X11 window: the menu
// pops up on a click on the display and is answered with the keyboard through XTest while the
// editor waits inside it, as a user's hands would.
// gtest goes before Xlib, whose macros (None, Bool) would rewrite gtest's names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <map>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "EditorSession.h"
#include "params/ParamTable.h"

namespace {

constexpr int kDisplayX = 400;
constexpr int kDisplayY = 28;
constexpr int kRockerLowerX = 527;
constexpr int kRockerLowerY = 40;
constexpr int kSaveButtonX = 585;
constexpr int kSaveButtonY = 28;

std::unique_ptr<EditorSession> startVelmora() {
    std::string error;
    auto session = EditorSession::start(VELMORA_MODULE_PATH, error);
    EXPECT_TRUE(session) << error;
    if (session) session->idle(3);
    return session;
}

void click(EditorSession& session, int x, int y) {
    session.drag(x, y, x, y, 1);
}

// Waits, on a connection of its own, until something holds the keyboard (the open pop-up),
// then presses the keys. False when nothing grabbed the keyboard within five seconds.
bool typeIntoGrabbingWindow(const std::vector<KeySym>& keys) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    bool grabbed = false;
    for (int attempt = 0; attempt < 250 && !grabbed; ++attempt) {
        const int result = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync,
                                         CurrentTime);
        if (result == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
        XSync(display, False);
        grabbed = result == AlreadyGrabbed;
        if (!grabbed) usleep(20000);
    }
    for (const KeySym key : keys) {
        const KeyCode code = XKeysymToKeycode(display, key);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
        usleep(30000);
    }
    XCloseDisplay(display);
    return grabbed;
}

// Clicks the display and, while the menu is open, moves the highlight `downs` selectable
// entries down from the top and presses Return.
bool chooseFromMenu(EditorSession& session, int downs) {
    std::vector<KeySym> keys(static_cast<size_t>(downs), XK_Down);
    keys.push_back(XK_Return);
    bool typed = false;
    std::thread hands([&] { typed = typeIntoGrabbingWindow(keys); });
    click(session, kDisplayX, kDisplayY);
    hands.join();
    session.idle(3);
    return typed;
}

// One note of the current sound: a quarter second of the left channel.
std::vector<float> renderNote(VstInstance& plugin) {
    std::vector<float> left;
    const std::array<MidiEvent, 1> on{MidiEvent{0, noteOnBytes(0, 60, 100)}};
    plugin.processEvents(on);
    for (int block = 0; block < 22; ++block) {
        if (block > 0) plugin.processEvents({});
        plugin.process(512);
        const std::span<const float> out = plugin.output(0);
        left.insert(left.end(), out.begin(), out.end());
    }
    const std::array<MidiEvent, 1> off{MidiEvent{0, noteOffBytes(0, 60)}};
    plugin.processEvents(off);
    plugin.process(512);
    return left;
}

// The factory patches as the patch folder, through a settings file of the test's own.
class FactoryPatchFolder {
public:
    FactoryPatchFolder() {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) previous = old;
        const std::filesystem::path folder = root / "Orlenwick" / "Velmora";
        std::filesystem::create_directories(folder);
        const char* source = std::getenv("VELMORA_SOURCE_DIR");
        std::ofstream(folder / "Settings.conf") << "InstallPath=" << (source ? source : VELMORA_SOURCE_DIR_FALLBACK)
                                                << "/patches/\n";
        setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    }
    ~FactoryPatchFolder() {
        setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
        std::filesystem::remove_all(root);
    }

private:
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("velmora-menu-x11-" + std::to_string(getpid()));
    std::string previous;
};

}  // namespace

TEST(MenuX11, ChoosingInitializePatchFromTheMenuSetsEveryParameterToItsDefault) {
    auto session = startVelmora();
    ASSERT_TRUE(session);
    VstInstance& plugin = session->plugin();
    for (const ParamInfo& row : ParamTable) plugin.setParameter(row.index, 0.37f);
    session->idle(2);

    // Load, Save, Import, MIDI learn, Show name, Aftertouch, DCO, LFO: Initialize is the ninth.
    ASSERT_TRUE(chooseFromMenu(*session, 9)) << "the menu never took the keyboard";

    std::array<float, param::kNumParams> defaults{};
    for (const ParamInfo& row : ParamTable) defaults[static_cast<size_t>(row.index)] = toNormalised(row, row.defaultValue);
    for (const ParamInfo& row : ParamTable) {
        EXPECT_EQ(plugin.getParameter(row.index), defaults[static_cast<size_t>(row.index)]) << row.key;
    }
}

TEST(MenuX11, TheRockerLoadsTheNextFactoryPatchAndTheSoundChanges) {
    FactoryPatchFolder factory;
    auto session = startVelmora();
    ASSERT_TRUE(session);
    VstInstance& plugin = session->plugin();
    const std::vector<float> before = renderNote(plugin);
    std::array<float, param::kNumParams> valuesBefore{};
    for (int32_t i = 0; i < param::kNumParams; ++i) valuesBefore[static_cast<size_t>(i)] = plugin.getParameter(i);

    click(*session, kRockerLowerX, kRockerLowerY);
    session->idle(3);

    int changed = 0;
    for (int32_t i = 0; i < param::kNumParams; ++i) changed += plugin.getParameter(i) != valuesBefore[static_cast<size_t>(i)];
    EXPECT_GT(changed, 0) << "no parameter changed: no other patch was loaded";
    EXPECT_NE(renderNote(plugin), before);
}

// The save button with a dialog program that answers a name without extension: the file is
// written with the extension, and the patch tool reads back every value the host sees.
TEST(MenuX11, SavingThroughTheButtonWritesAPatchTheToolReadsBack) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velmora-save-x11-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string dialog = (folder / "dialog").string();
    std::ofstream(dialog) << "#!/bin/sh\necho '" << (folder / "Saved").string() << "'\n";
    chmod(dialog.c_str(), 0755);
    setenv("VELMORA_ZENITY", dialog.c_str(), 1);
    auto session = startVelmora();
    unsetenv("VELMORA_ZENITY");
    ASSERT_TRUE(session);
    VstInstance& plugin = session->plugin();
    for (const ParamInfo& row : ParamTable) plugin.setParameter(row.index, toNormalised(row, (row.minValue + row.maxValue + 1) / 2));

    click(*session, kSaveButtonX, kSaveButtonY);
    const std::string saved = (folder / "Saved.repatch").string();
    ASSERT_TRUE(std::filesystem::exists(saved));

    std::map<std::string, std::string> shown;  // key -> value text, as the tool prints them
    FILE* tool = popen((std::string(VELMORA_PATCH_TOOL) + " show '" + saved + "'").c_str(), "r");
    ASSERT_NE(tool, nullptr);
    char line[256];
    while (std::fgets(line, sizeof(line), tool) != nullptr) {
        const std::string text(line);
        const size_t keyEnd = text.find(' ');
        const size_t valueStart = text.find_last_of(' ', text.size() - 2);
        if (keyEnd != std::string::npos) shown[text.substr(0, keyEnd)] = text.substr(valueStart + 1, text.size() - valueStart - 2);
    }
    pclose(tool);
    ASSERT_GE(shown.size(), 50u);
    for (const ParamInfo& row : ParamTable) {
        // The chord slots carry the chord memory; of two rows sharing a slot the tool shows one.
        if (row.index >= param::chordcount || shown.count(row.key) == 0) continue;
        const std::string hostText = plugin.parameterDisplay(row.index);
        EXPECT_EQ(shown[row.key], hostText.substr(hostText.find_last_of(' ') + 1)) << row.key;
    }
    std::filesystem::remove_all(folder);
}
