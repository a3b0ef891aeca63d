// Loading modules and driving an instance through its life, checked from the plug-in's side
// with the probe module.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ProbeSupport.h"

namespace {

using probe::kProcessCall;

// Runs the calls a DAW makes, in the order a DAW makes them, and compares that sequence with the
// probe's own log. close() is called twice, yet only one effClose may reach the plug-in.
TEST(HostLifecycle, DrivesThePluginInDawOrderAndClosesItExactlyOnce) {
    LoadedProbe p = loadProbe();
    ASSERT_TRUE(p.instance && p.log);
    VstInstance& plugin = *p.instance;

    plugin.open();
    plugin.setSampleRate(48000.0);
    plugin.setBlockSize(256);
    plugin.resume();
    const MidiEvent note{10, noteOnBytes(0, 60, 100)};
    // The note goes to the plug-in before the block it belongs to, which is why effProcessEvents
    // comes before kProcessCall in the expected list.
    plugin.processEvents({&note, 1});
    ASSERT_TRUE(plugin.process(256));
    plugin.suspend();
    plugin.close();
    plugin.close();

    // The probe logs every call it receives in order. kProcessCall stands for the audio callback,
    // so the two effMainsChanged entries around it are resume (before) and suspend (after).
    const std::vector<VstInt32> expected = {effOpen,          effSetSampleRate, effSetBlockSize, effMainsChanged,
                                            effProcessEvents, kProcessCall,     effMainsChanged, effClose};
    EXPECT_EQ(loggedOpcodes(*p.log), expected);
    // The indices follow the expected list: 1 is the sample rate, sent as a float in opt; 2 is the
    // block size; 3 is resume with value 1; 5 is the process call with its 256 frames; 6 is
    // suspend with value 0.
    EXPECT_FLOAT_EQ(p.log->calls[1].opt, 48000.0f);
    EXPECT_EQ(p.log->calls[2].value, 256);
    EXPECT_EQ(p.log->calls[3].value, 1);
    EXPECT_EQ(p.log->calls[5].value, 256);
    EXPECT_EQ(p.log->calls[6].value, 0);
    EXPECT_EQ(p.log->closeCount, 1);
    EXPECT_TRUE(plugin.host().wantMidiRequested());

    // A closed instance never reaches the plug-in again.
    EXPECT_TRUE(plugin.isClosed());
    // Each call on the closed instance returns its empty answer. The callCount check below shows
    // that none of them was dispatched.
    EXPECT_EQ(plugin.dispatch(effGetVstVersion), 0);
    EXPECT_FALSE(plugin.process(16));
    EXPECT_FALSE(plugin.setParameter(0, 0.5f));
    EXPECT_EQ(plugin.getParameter(0), 0.0f);
    EXPECT_TRUE(plugin.getChunk().empty());
    // callCount is still eight, the length of the expected list, so nothing after the first close
    // reached the probe.
    EXPECT_EQ(p.log->callCount, static_cast<int>(expected.size()));
}

// The instance is resumed and has an open editor when its last owner lets it go. Teardown must
// undo that in reverse: close the editor, suspend, then close.
TEST(HostLifecycle, DestroyingALiveInstanceClosesItEditorFirstThenSuspends) {
    LoadedProbe p = loadProbe();
    ASSERT_TRUE(p.instance && p.log);
    p.instance->open();
    p.instance->resume();
    ASSERT_TRUE(p.instance->openEditor(0x2a00001));
    // Resetting the unique_ptr runs the destructor, which sends the three teardown calls that end
    // the expected list.
    p.instance.reset();

    const std::vector<VstInt32> expected = {effOpen, effMainsChanged, effEditOpen, effEditClose, effMainsChanged,
                                            effClose};
    EXPECT_EQ(loggedOpcodes(*p.log), expected);
    EXPECT_EQ(p.log->calls[2].ptr, 0x2a00001);  // the parent window reaches the plug-in as given
    EXPECT_EQ(p.log->closeCount, 1);
}

TEST(HostLifecycle, AnInstanceKeepsItsModuleLoadedUntilItIsClosed) {
    LoadedProbe p = loadProbe();
    ASSERT_TRUE(p.instance && p.log);
    const std::weak_ptr<VstModule> module = p.module;
    // Once the test drops its own reference, only the instance keeps the module loaded. The weak
    // pointer has not expired, which shows this.
    p.module.reset();
    ASSERT_FALSE(module.expired());
    p.instance->open();
    p.instance->resume();
    EXPECT_TRUE(p.instance->process(64));
    // The log lives in the module, so take what is needed before the module goes.
    p.instance->close();
    EXPECT_EQ(p.log->closeCount, 1);
    // This releases the last reference, so the module unloads. From here on p.log points into
    // unloaded code and must not be read.
    p.instance.reset();
    EXPECT_TRUE(module.expired());
}

TEST(HostLifecycle, ProcessingIsRefusedWhenSuspendedOrLongerThanTheBlockSize) {
    LoadedProbe p = loadProbe();
    ASSERT_TRUE(p.instance && p.log);
    VstInstance& plugin = *p.instance;
    plugin.open();
    plugin.setBlockSize(128);
    // Refused because the instance was never resumed, even though 64 frames fits in the block.
    EXPECT_FALSE(plugin.process(64));
    plugin.resume();
    // 129 is one frame over the 128 set above, and -1 is negative. Neither call reaches the probe.
    EXPECT_FALSE(plugin.process(129));
    EXPECT_FALSE(plugin.process(-1));
    EXPECT_TRUE(plugin.process(128));
    // Zero frames is accepted and still counts as a block in the probe's log.
    EXPECT_TRUE(plugin.process(0));
    // Only the 128-frame call and the 0-frame call reached the probe.
    EXPECT_EQ(p.log->blockCount, 2);
    EXPECT_EQ(plugin.output(1).size(), 0u);  // the last call had no frames
}

TEST(HostLifecycle, TypedRequestsCarryTheirArgumentsAndAnswers) {
    LoadedProbe p = loadProbe();
    ASSERT_TRUE(p.instance && p.log);
    VstInstance& plugin = *p.instance;
    plugin.open();

    EXPECT_EQ(plugin.effectName(), "Velmora Probe");
    EXPECT_EQ(plugin.vendorString(), "Velmora Tests");
    EXPECT_EQ(plugin.productString(), "probe");
    EXPECT_EQ(plugin.vstVersion(), kVstVersion);
    EXPECT_EQ(plugin.plugCategory(), kPlugCategSynth);
    // canDo matches the exact string: the singular form answers 1, the plural form answers -1.
    EXPECT_EQ(plugin.canDo("receiveVstMidiEvent"), 1);
    EXPECT_EQ(plugin.canDo("receiveVstMidiEvents"), -1);
    EXPECT_EQ(plugin.uniqueId(), probe::kUniqueId);

    EXPECT_TRUE(plugin.setParameter(2, 0.25f));
    EXPECT_FLOAT_EQ(plugin.getParameter(2), 0.25f);
    // Index kNumParams is one past the last parameter. The host refuses it itself and does not
    // dispatch.
    EXPECT_FALSE(plugin.setParameter(probe::kNumParams, 0.5f));  // never sent
    EXPECT_EQ(plugin.parameterName(3), "Param 3");
    EXPECT_EQ(plugin.parameterLabel(3), "units");
    // The display string shows the 0.25 set above with three decimals.
    EXPECT_EQ(plugin.parameterDisplay(2), "0.250");

    const std::optional<VstPinProperties> right = plugin.outputProperties(1);
    ASSERT_TRUE(right.has_value());
    EXPECT_STREQ(right->label, "Probe 2");
    EXPECT_EQ(right->flags, kVstPinIsActive | kVstPinIsStereo);
    // Index 2 has no output, so the answer is empty rather than a zeroed structure.
    EXPECT_FALSE(plugin.outputProperties(2).has_value());

    const std::optional<ERect> rect = plugin.editorRect();
    ASSERT_TRUE(rect.has_value());
    EXPECT_EQ(rect->right - rect->left, 200);
    EXPECT_EQ(rect->bottom - rect->top, 100);

    // The zero byte in the middle means a copy that stopped at the first zero would return only 1,
    // 2, 3.
    const std::vector<uint8_t> state = {1, 2, 3, 0, 255};
    plugin.setChunk(state);
    EXPECT_EQ(plugin.getChunk(), state);
}

TEST(HostLoading, AHostAnsweringVersionZeroGetsNoEffect) {
    std::string error;
    std::shared_ptr<VstModule> module = VstModule::load(VELMORA_PROBE_PATH, error);
    ASSERT_TRUE(module) << error;
    HostOptions oldHost;
    // The probe refuses to create an effect when its host answers version 0 to the version
    // request.
    oldHost.vstVersion = 0;
    EXPECT_EQ(module->instantiate(error, oldHost), nullptr);
    EXPECT_NE(error.find("returned no effect"), std::string::npos) << error;

    // The module stays usable for a VST 2.4 host.
    LoadedProbe p = loadProbe();
    ASSERT_TRUE(p.instance && p.log);
    // The log records the version the default host answered while the probe was being constructed.
    EXPECT_EQ(p.log->construction.versionWithNullEffect, kVstVersion);
}

TEST(HostLoading, FindsTheOlderEntryPointName) {
    // This build of the probe exports only main, so loading has to fall back to that name.
    LoadedProbe p = loadProbe({}, VELMORA_PROBE_MAIN_ONLY_PATH);
    ASSERT_TRUE(p.instance && p.log);
    EXPECT_EQ(p.module->entryPointName(), "main");
    p.instance->open();
    EXPECT_EQ(p.instance->effectName(), "Velmora Probe");

    LoadedProbe usual = loadProbe();
    ASSERT_TRUE(usual.instance);
    EXPECT_EQ(usual.module->entryPointName(), "VSTPluginMain");
}

// Each unusable module is refused with a text naming the reason.
TEST(HostLoading, RefusesUnusableModulesWithClearErrors) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(VELMORA_TEST_OUTPUT_DIR) / "host-loading";
    fs::create_directories(folder);
    const fs::path textFile = folder / "not-a-library.so";
    // The file has a .so name but text inside. It passes the existence and regular-file checks and
    // fails when loaded as a library.
    std::ofstream(textFile) << "this is text, not an ELF object\n";
    const fs::path missing = folder / "missing.so";

    struct Case {
        std::string path;
        std::string expected;
    };
    // Each case fails inside load at a different stage: the path is missing, the path is a folder,
    // the content is not a shared object, or the shared object exports no entry point.
    for (const Case& c : {Case{missing.string(), "plug-in not found: " + missing.string()},
                          Case{folder.string(), "plug-in is not a file"},
                          Case{textFile.string(), "as a shared object"},
                          Case{VELMORA_BROKEN_NO_ENTRY_PATH, "exports neither VSTPluginMain nor main"}}) {
        std::string error;
        EXPECT_EQ(VstModule::load(c.path, error), nullptr) << c.path;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }

    // These modules export VSTPluginMain, so load succeeds and the refusal comes from instantiate.
    // One entry point returns null; the other returns a structure whose magic field is wrong, and
    // the message shows both values.
    for (const Case& c : {Case{VELMORA_BROKEN_NULL_PATH, "returned no effect"},
                          Case{VELMORA_BROKEN_MAGIC_PATH, "bad magic 0x4E6F7065 (expected 0x56737450)"}}) {
        std::string error;
        std::shared_ptr<VstModule> module = VstModule::load(c.path, error);
        ASSERT_TRUE(module) << error;
        EXPECT_EQ(module->instantiate(error), nullptr);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
