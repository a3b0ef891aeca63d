// The module as a host sees it: exports, effect structure, and every dispatcher request.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "ModuleSupport.h"

namespace {

using integration::instantiate;
using integration::loadVelmora;
using integration::startVelmora;

// Runs `nm -D --defined-only` on the module through a shell pipe and collects the third
// whitespace-separated field of each line, the symbol name. Lines that do not yield all three
// fields are skipped. If the pipe cannot be opened, the result is an empty set, so the export test
// fails on its comparison instead of stopping.
std::set<std::string> definedDynamicSymbols(const char* path) {
    std::set<std::string> symbols;
    const std::string command = std::string("nm -D --defined-only '") + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return symbols;
    char line[512];
    while (std::fgets(line, sizeof(line), pipe) != nullptr) {
        char address[64], kind[8], name[400];
        // Each field width is one less than its buffer, which leaves room for the terminating zero
        // that sscanf appends.
        if (std::sscanf(line, "%63s %7s %399s", address, kind, name) == 3) symbols.insert(name);
    }
    pclose(pipe);
    return symbols;
}

// The set comparison demands exactly these two exported names and no others. RTLD_NOW resolves
// every symbol during dlopen, so an unresolved dependency already fails the ASSERT. The two dlsym
// results must then be the same address.
TEST(ModuleExports, OnlyVstPluginMainAndMainTheSameFunction) {
    EXPECT_EQ((std::set<std::string>{"VSTPluginMain", "main"}), definedDynamicSymbols(VELMORA_MODULE_PATH));
    void* handle = dlopen(VELMORA_MODULE_PATH, RTLD_LOCAL | RTLD_NOW);
    ASSERT_NE(nullptr, handle);
    void* entry = dlsym(handle, "VSTPluginMain");
    EXPECT_NE(nullptr, entry);
    EXPECT_EQ(entry, dlsym(handle, "main"));
    dlclose(handle);
}

// A host whose options report a VST version of 0 is refused: instantiate yields no instance and
// explains why in error.
TEST(ModuleEntry, AHostWithoutAVstVersionGetsNoEffect) {
    auto module = loadVelmora();
    HostOptions oldHost;
    oldHost.vstVersion = 0;
    std::string error;
    EXPECT_EQ(nullptr, module->instantiate(error, oldHost));
    EXPECT_FALSE(error.empty());
}

// Checked straight after instantiation, before any open or resume request reaches the plug-in.
TEST(ModuleEntry, TheEffectStructureAnnouncesASynthWithTwoOutputsAnd128Parameters) {
    auto module = loadVelmora();
    auto velmora = instantiate(*module);
    ASSERT_TRUE(velmora);
    const AEffect& effect = *velmora->effect();
    EXPECT_EQ(kEffectMagic, effect.magic);
    EXPECT_EQ(0, effect.numInputs);
    EXPECT_EQ(2, effect.numOutputs);
    EXPECT_EQ(128, effect.numParams);
    EXPECT_EQ(1, effect.numPrograms);
    // CCONST packs the four characters into one 32-bit ID.
    EXPECT_EQ(CCONST('V', 'e', 'l', 'm'), effect.uniqueID);
    EXPECT_EQ(1, effect.version);
    EXPECT_EQ(0, effect.initialDelay);
    EXPECT_EQ(1.0f, effect.ioRatio);
    EXPECT_EQ(0, effect.resvd2);
    EXPECT_NE(nullptr, effect.object);
    EXPECT_EQ(nullptr, effect.user);
    // Masking with the required bits lets the plug-in set further flags, but all three of these
    // must be present.
    const VstInt32 required = effFlagsIsSynth | effFlagsCanReplacing | effFlagsProgramChunks;
    EXPECT_EQ(required, effect.flags & required);
    // The double-precision pointer is still filled in below, yet the flag stays clear, so a host
    // reading the flags uses only single precision.
    EXPECT_EQ(0, effect.flags & effFlagsCanDoubleReplacing);
    EXPECT_NE(nullptr, effect.process);
    EXPECT_NE(nullptr, effect.processReplacing);
    EXPECT_NE(nullptr, effect.processDoubleReplacing);
    EXPECT_NE(nullptr, effect.setParameter);
    EXPECT_NE(nullptr, effect.getParameter);
}

// Each test gets a fresh module and an instance that startVelmora has opened, set to 44100 Hz with
// 512-frame blocks, and resumed. A failed ASSERT in SetUp skips the test body.
class Dispatcher : public ::testing::Test {
protected:
    void SetUp() override {
        module = loadVelmora();
        velmora = startVelmora(*module);
        ASSERT_TRUE(velmora);
    }
    // Every argument after the opcode defaults to zero, so requests that need no arguments can be
    // sent by opcode alone.
    VstIntPtr request(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0) {
        return velmora->dispatch(opcode, index, value, ptr, opt);
    }

    // Declared before the instance, so it is destroyed after it and the library stays loaded while
    // the instance is torn down.
    std::shared_ptr<VstModule> module;
    std::unique_ptr<VstInstance> velmora;
};

// The request for MIDI is made during the resume in SetUp; the host object records it.
TEST_F(Dispatcher, ResumeAsksForMidi) {
    EXPECT_TRUE(velmora->host().wantMidiRequested());
}

// Only program 0 exists: setting 1 or -1 leaves it at 0. Renaming is ignored. The name buffer is
// filled with 'x' first, so an empty result proves the plug-in wrote a terminator at its start.
TEST_F(Dispatcher, ProgramsOnlyProgramZeroWithAnEmptyName) {
    EXPECT_EQ(0, request(effGetProgram));
    request(effSetProgram, 0, 1);
    EXPECT_EQ(0, request(effGetProgram));
    request(effSetProgram, 0, -1);
    EXPECT_EQ(0, request(effGetProgram));
    request(effSetProgram, 0, 0);
    EXPECT_EQ(0, request(effGetProgram));
    char name[64];
    std::memset(name, 'x', sizeof(name));
    char newName[] = "Renamed";
    request(effSetProgramName, 0, 0, newName);
    request(effGetProgramName, 0, 0, name);
    EXPECT_STREQ("", name);
    EXPECT_EQ(0, request(effGetProgramNameIndexed, 0, 0, name));
}

// All 128 slots answer 1, including slots with no row. Parsing text into a value and parameter
// properties are unsupported and answer 0.
TEST_F(Dispatcher, ParametersAreAllAutomatableAndHaveNoProperties) {
    for (int index = 0; index < 128; ++index) EXPECT_EQ(1, request(effCanBeAutomated, index)) << index;
    char text[] = "0.5";
    EXPECT_EQ(0, request(effString2Parameter, 14, 0, text));
    VstParameterProperties properties{};
    EXPECT_EQ(0, request(effGetParameterProperties, 14, 0, &properties));
}

// Defaults shown here: 14 at its maximum 127, 43 at 100, 22 at list entry 1 "Gate", and 38 on.
// Slots 40 and 100 have no name. Slot 17 at 1.0 is panel step 3, "Dyn". Slot 100 does not keep a
// value, so reading it back gives 0.
TEST_F(Dispatcher, NamesAndTextsThroughTheHost) {
    EXPECT_EQ("VCF Freq", velmora->parameterName(14));
    EXPECT_EQ("127", velmora->parameterDisplay(14));
    EXPECT_EQ("", velmora->parameterLabel(14));
    EXPECT_EQ("Master Volume", velmora->parameterName(43));
    EXPECT_EQ("100", velmora->parameterDisplay(43));
    EXPECT_EQ("Gate", velmora->parameterDisplay(22));
    EXPECT_EQ("On", velmora->parameterDisplay(38));
    EXPECT_EQ("", velmora->parameterName(40));
    EXPECT_EQ("", velmora->parameterName(100));
    velmora->setParameter(17, 1.0f);
    EXPECT_EQ("Dyn", velmora->parameterDisplay(17));
    EXPECT_EQ(1.0f, velmora->getParameter(17));
    velmora->setParameter(100, 0.5f);
    EXPECT_EQ(0.0f, velmora->getParameter(100));
}

// Pins 0 and 1 are labelled and marked active and stereo. Pin 2 is refused, and the 0x5A fill
// proves that not a single byte of the struct was written. With no inputs, the input-pin request
// also answers 0.
TEST_F(Dispatcher, OutputPins) {
    for (int pin : {0, 1}) {
        VstPinProperties properties{};
        EXPECT_EQ(1, request(effGetOutputProperties, pin, 0, &properties));
        EXPECT_STREQ(pin == 0 ? "Velm 1" : "Velm 2", properties.label);
        EXPECT_EQ(kVstPinIsActive | kVstPinIsStereo, properties.flags);
    }
    VstPinProperties untouched;
    std::memset(&untouched, 0x5A, sizeof(untouched));
    VstPinProperties probe = untouched;
    EXPECT_EQ(0, request(effGetOutputProperties, 2, 0, &probe));
    EXPECT_EQ(0, std::memcmp(&untouched, &probe, sizeof(probe)));
    EXPECT_EQ(0, request(effGetInputProperties, 0, 0, &probe));
}

TEST_F(Dispatcher, IdentityTexts) {
    EXPECT_EQ("Velmora", velmora->effectName());
    EXPECT_EQ("Orlenwick", velmora->vendorString());
    EXPECT_EQ("Velm", velmora->productString());
    EXPECT_EQ(kPlugCategSynth, velmora->plugCategory());
    EXPECT_EQ(2400, velmora->vstVersion());
    EXPECT_EQ(0, velmora->vendorVersion());
    // effIdentify answers with a packed four-character code, not a flag.
    EXPECT_EQ(CCONST('N', 'v', 'E', 'f'), request(effIdentify));
}

// Matching is exact and case-sensitive: a plural or singular variant, a capitalised name and the
// empty string all answer -1.
TEST_F(Dispatcher, CanDoAnswersExactlyThreeFeatures) {
    EXPECT_EQ(1, velmora->canDo("receiveVstEvents"));
    EXPECT_EQ(1, velmora->canDo("receiveVstMidiEvent"));
    EXPECT_EQ(1, velmora->canDo("receiveVstTimeInfo"));
    EXPECT_EQ(-1, velmora->canDo("receiveVstMidiEvents"));
    EXPECT_EQ(-1, velmora->canDo("ReceiveVstEvents"));
    EXPECT_EQ(-1, velmora->canDo("receiveVstEvent"));
    EXPECT_EQ(-1, velmora->canDo("sendVstMidiEvent"));
    EXPECT_EQ(-1, velmora->canDo("bypass"));
    EXPECT_EQ(-1, velmora->canDo(""));
}

// The value argument carries the address of the input pointer and ptr the output pointer; both
// pointers are set to nullptr. They are seeded with non-null values only so that the clearing can
// be seen; they are never dereferenced.
TEST_F(Dispatcher, SpeakerArrangementPointersAreCleared) {
    VstSpeakerArrangement* input = reinterpret_cast<VstSpeakerArrangement*>(0x1234);
    VstSpeakerArrangement* output = reinterpret_cast<VstSpeakerArrangement*>(0x5678);
    EXPECT_EQ(0, request(effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&input), &output));
    EXPECT_EQ(nullptr, input);
    EXPECT_EQ(nullptr, output);
    // With a zero value and a null ptr, the request still answers 0 without writing anything.
    EXPECT_EQ(0, request(effGetSpeakerArrangement, 0, 0, nullptr));
}

// Unsupported requests answer 0. effGetCurrentMidiProgram answers -1 instead, and
// effSetTotalSampleToProcess echoes back the value it was given.
TEST_F(Dispatcher, RequestsASynthDoesNotSupportAnswerZero) {
    VstSpeakerArrangement arrangement{};
    EXPECT_EQ(0, request(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&arrangement), &arrangement));
    EXPECT_EQ(0, request(effSetBypass, 0, 1));
    EXPECT_EQ(0, request(effProcessVarIo));
    EXPECT_EQ(0, request(effOfflineNotify));
    EXPECT_EQ(0, request(effOfflinePrepare));
    EXPECT_EQ(0, request(effOfflineRun));
    EXPECT_EQ(0, request(effSetPanLaw, 0, 1, nullptr, 1.0f));
    EXPECT_EQ(0, request(effSetProcessPrecision, 0, kVstProcessPrecision64));
    EXPECT_EQ(0, request(effGetTailSize));
    EXPECT_EQ(0, request(effVendorSpecific, 1, 2, nullptr, 3.0f));
    EXPECT_EQ(0, request(effGetNumMidiInputChannels));
    EXPECT_EQ(0, request(effGetNumMidiOutputChannels));
    EXPECT_EQ(-1, request(effGetCurrentMidiProgram));
    EXPECT_EQ(0, request(effGetMidiProgramName));
    EXPECT_EQ(0, request(effGetMidiProgramCategory));
    EXPECT_EQ(0, request(effHasMidiProgramsChanged));
    EXPECT_EQ(0, request(effGetMidiKeyName));
    EXPECT_EQ(0, request(effBeginSetProgram));
    EXPECT_EQ(0, request(effEndSetProgram));
    EXPECT_EQ(0, request(effBeginLoadBank));
    EXPECT_EQ(0, request(effBeginLoadProgram));
    EXPECT_EQ(0, request(effStartProcess));
    EXPECT_EQ(0, request(effStopProcess));
    char name[128] = {};
    EXPECT_EQ(0, request(effShellGetNextPlugin, 0, 0, name));
    EXPECT_EQ(123456, request(effSetTotalSampleToProcess, 0, 123456));
    // Raw opcode numbers, among them 200 and -1, must all fall through to an answer of 0.
    for (VstInt32 deprecated : {9, 16, 17, 18, 20, 21, 28, 30, 31, 32, 36, 37, 43, 46, 53, 54, 55, 57, 80, 200, -1}) {
        EXPECT_EQ(0, request(deprecated)) << deprecated;
    }
}

// Five suspend/resume cycles must still leave the instance able to render a 512-frame block.
TEST_F(Dispatcher, SuspendAndResumeRepeat) {
    for (int i = 0; i < 5; ++i) {
        velmora->suspend();
        velmora->resume();
    }
    EXPECT_TRUE(velmora->process(512));
}

TEST(ModuleLifecycle, CloseDeletesTheObjectAndAnswersOne) {
    // Under the sanitizer build a plug-in object left behind after effClose is reported
    // as a leak when this test process exits.
    auto module = loadVelmora();
    auto velmora = instantiate(*module);
    ASSERT_TRUE(velmora);
    velmora->open();
    velmora->resume();
    // The close request answers 1 and the host library marks the instance as closed.
    EXPECT_EQ(1, velmora->close());
    EXPECT_TRUE(velmora->isClosed());
}

// Eight instances from one loaded module are kept alive together, then each renders a block and is
// closed in turn.
TEST(ModuleLifecycle, RequestsBeforeOpenAndManyInstances) {
    auto module = loadVelmora();
    std::vector<std::unique_ptr<VstInstance>> instances;
    for (int i = 0; i < 8; ++i) {
        auto velmora = instantiate(*module);
        ASSERT_TRUE(velmora);
        // Hosts send rate and block size before effOpen.
        velmora->setSampleRate(48000.0);
        velmora->setBlockSize(256);
        velmora->open();
        velmora->resume();
        instances.push_back(std::move(velmora));
    }
    for (auto& velmora : instances) {
        EXPECT_TRUE(velmora->process(256));
        velmora->close();
    }
}

}  // namespace
