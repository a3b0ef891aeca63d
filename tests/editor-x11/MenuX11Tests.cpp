// The option menu and the patch rocker of the built module in a real X11 window. The menu is
// answered with the keyboard through XTest from a second connection while the editor waits
// inside it, as a user's hands would. gtest goes before Xlib, whose macros rename its words.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <thread>

#include "HostedEditor.h"
#include "params/ParamTable.h"

namespace {

std::unique_ptr<HostedEditor> startVelmora() {
    std::string error;
    auto session = HostedEditor::start(VELMORA_MODULE_PATH, error);
    EXPECT_TRUE(session) << error;
    if (session) session->idle(3);
    return session;
}

// Once something holds the keyboard (the open menu), presses `keys`. False if nothing did.
bool typeIntoGrabbingWindow(const std::vector<KeySym>& keys) {
    Display* display = XOpenDisplay(nullptr);
    bool grabbed = false;
    for (int attempt = 0; display != nullptr && attempt < 250 && !grabbed; ++attempt) {
        const int result = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync, CurrentTime);
        if (result == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
        XSync(display, False);
        grabbed = result == AlreadyGrabbed;
        usleep(20000);
    }
    for (const KeySym key : grabbed ? keys : std::vector<KeySym>{}) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), True, CurrentTime);
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), False, CurrentTime);
        XFlush(display);
    }
    if (display != nullptr) XCloseDisplay(display);
    return grabbed;
}

std::vector<float> renderNote(VstInstance& plugin) {
    std::vector<float> left;
    plugin.processEvents(std::array<MidiEvent, 1>{MidiEvent{0, noteOnBytes(0, 60, 100)}});
    for (int block = 0; block < 20; ++block) {
        plugin.process(512);
        left.insert(left.end(), plugin.output(0).begin(), plugin.output(0).end());
        plugin.processEvents({});
    }
    plugin.processEvents(std::array<MidiEvent, 1>{MidiEvent{0, noteOffBytes(0, 60)}});
    return left;
}

}  // namespace

TEST(MenuX11, ChoosingInitializePatchFromTheMenuSetsEveryParameterToItsDefault) {
    auto session = startVelmora();
    ASSERT_TRUE(session);
    for (const ParamInfo& row : ParamTable) session->plugin().setParameter(row.index, 0.37f);
    // Down to the ninth choosable entry, past load, save, import and the five switches.
    std::vector<KeySym> keys(9, XK_Down);
    keys.push_back(XK_Return);
    bool typed = false;
    std::thread hands([&] { typed = typeIntoGrabbingWindow(keys); });
    session->drag(400, 28, 400, 28, 1);  // a click on the display
    hands.join();
    ASSERT_TRUE(typed) << "the menu never took the keyboard";

    std::array<float, param::kNumParams> defaults{};  // a later row of a shared slot wins
    for (const ParamInfo& row : ParamTable) defaults[static_cast<size_t>(row.index)] = toNormalised(row, row.defaultValue);
    for (const ParamInfo& row : ParamTable) {
        EXPECT_EQ(session->plugin().getParameter(row.index), defaults[static_cast<size_t>(row.index)]) << row.key;
    }
}

TEST(MenuX11, TheRockerLoadsTheNextFactoryPatchAndTheSoundChanges) {
    const std::filesystem::path config = std::filesystem::temp_directory_path() / ("velmora-x11-" + std::to_string(getpid()));
    std::filesystem::create_directories(config / "Orlenwick" / "Velmora");
    std::ofstream(config / "Orlenwick" / "Velmora" / "Settings.conf") << "InstallPath=" VELMORA_SOURCE_DIR "/patches/\n";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    auto session = startVelmora();
    std::filesystem::remove_all(config);
    ASSERT_TRUE(session);
    VstInstance& plugin = session->plugin();
    const std::vector<float> before = renderNote(plugin);
    std::array<float, param::kNumParams> valuesBefore{};
    for (int32_t i = 0; i < param::kNumParams; ++i) valuesBefore[static_cast<size_t>(i)] = plugin.getParameter(i);

    session->drag(527, 40, 527, 40, 1);  // a click on the rocker's lower half
    int changed = 0;
    for (int32_t i = 0; i < param::kNumParams; ++i) changed += plugin.getParameter(i) != valuesBefore[static_cast<size_t>(i)];
    EXPECT_GT(changed, 0) << "no other patch was loaded";
    EXPECT_NE(renderNote(plugin), before);
}
