// What the probe plug-in records and the vendor-specific requests through which a test
// reads it. Shared by the probe module and the host tests; both run on the test's thread
// unless a record says otherwise.
#pragma once

#include <cstdint>

#include "vst/aeffectx.h"

namespace probe {

// effVendorSpecific with index kVendorIndex; value selects the command.
constexpr VstInt32 kVendorIndex = CCONST('P', 'r', 'b', 'e');
enum Command : VstIntPtr {
    kGetLog = 1,             // ptr: const Log** receives this instance's log
    kCallHost = 2,           // ptr: HostCall*; the probe makes the request and stores the answer
    kEditFromThreads = 3,    // ptr: const EditGestures*; gestures made from threads of the probe's own
};

// Not dispatcher opcodes: other entry points the host called, logged beside them.
constexpr VstInt32 kProcessCall = -1;       // processReplacing; value = frames
constexpr VstInt32 kSetParameterCall = -2;  // index, opt = value

struct Call {
    VstInt32 opcode = 0;
    VstInt32 index = 0;
    VstIntPtr value = 0;
    VstIntPtr ptr = 0;  // the pointer's address bits
    float opt = 0.0f;
};

struct Event {
    int32_t block = 0;  // number of processReplacing calls before the one it was given for
    VstInt32 type = 0;
    VstInt32 byteSize = 0;
    VstInt32 deltaFrames = 0;
    uint8_t bytes[3] = {};
};

// What the probe saw during one processReplacing call.
struct Block {
    int32_t frames = 0;
    bool timeInfoPresent = false;
    VstTimeInfo timeInfo{};
    VstIntPtr processLevel = 0;
};

// Answers the probe got while its entry point ran, before the host had its effect.
struct Construction {
    VstIntPtr versionWithNullEffect = -1;
    VstIntPtr blockSizeWithNullEffect = -1;
    VstIntPtr sampleRateWithOwnEffect = -1;  // asked with the effect not yet returned
};

constexpr int kMaxCalls = 4096;
constexpr int kMaxEvents = 8192;
constexpr int kMaxBlocks = 4096;

struct Log {
    Construction construction;
    Call calls[kMaxCalls];
    int callCount = 0;
    Event events[kMaxEvents];
    int eventCount = 0;
    Block blocks[kMaxBlocks];
    int blockCount = 0;  // processReplacing calls, also past kMaxBlocks
    int closeCount = 0;
    VstIntPtr wantMidiAnswer = -1;
};

struct HostCall {
    VstInt32 opcode = 0;
    VstInt32 index = 0;
    VstIntPtr value = 0;
    void* ptr = nullptr;
    float opt = 0.0f;
    bool nullEffect = false;  // call with effect == NULL instead of the probe's own
    VstIntPtr result = 0;
};

// Each thread t makes `gestures` gestures on parameter t: beginEdit, automate with value
// g / gestures, endEdit, for g = 0, 1, ...
struct EditGestures {
    int threads = 1;
    int gestures = 1;
};

// The probe's sound, so that tests can find events in its output: the left channel has an
// impulse at every note-on of velocity / 127 and at every other message of kOtherImpulse;
// the right channel holds parameter 0.
constexpr float kOtherImpulse = -0.5f;
constexpr int kNumParams = 4;
constexpr int kNumOutputs = 2;
constexpr VstInt32 kUniqueId = CCONST('P', 'r', 'b', 'e');

}  // namespace probe
