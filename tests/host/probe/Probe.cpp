// A minimal VST 2.4 instrument for testing the host: it logs every call it receives, makes
// the requests a synth makes (version at start, MIDI on resume, time info every block) and
// plays impulses where its events fall. Runs on whichever thread the host calls from.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ProbeProtocol.h"

namespace {

using namespace probe;

// Logs outlive their instances, so a test can still read them after effClose; they go when
// the module is unloaded.
std::mutex logsMutex;
std::vector<std::unique_ptr<Log>> logs;

// Each call appends a fresh Log under the lock and hands out a raw pointer; the pointer stays
// valid when the vector grows, because only the unique_ptr moves and the Log does not.
Log* newLog() {
    std::lock_guard lock(logsMutex);
    logs.push_back(std::make_unique<Log>());
    return logs.back().get();
}

constexpr int kMaxPendingEvents = 1024;

struct Probe {
    AEffect effect{};
    audioMasterCallback host = nullptr;
    // Every instance gets its own new log when it is constructed, so a test reading one instance's
    // log never sees another instance's calls.
    Log* log = newLog();
    float params[kNumParams] = {};
    // Holds the events from the latest effProcessEvents until the next processReplacing consumes
    // them; events beyond 1024 are still logged but not played.
    VstMidiEvent pending[kMaxPendingEvents] = {};
    int pendingCount = 0;
    // The initial chunk is the five bytes of "probe"; effSetChunk replaces it with whatever the
    // host sends.
    std::vector<uint8_t> chunk{'p', 'r', 'o', 'b', 'e'};
    // ERect order is top, left, bottom, right, so the editor reports 100 pixels high and 200 wide.
    ERect rect{0, 0, 100, 200};

    explicit Probe(audioMasterCallback hostCallback);

    VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f) {
        return host(&effect, opcode, index, value, ptr, opt);
    }

    void logCall(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
        // Once callCount reaches kMaxCalls, further calls are dropped and the count stops there,
        // so callCount never exceeds the array size.
        if (log->callCount < kMaxCalls)
            log->calls[log->callCount++] = Call{opcode, index, value, reinterpret_cast<VstIntPtr>(ptr), opt};
    }

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
    VstIntPtr vendorCommand(VstIntPtr command, void* ptr);
    void storeEvents(const VstEvents* events);
    void process(float** outputs, VstInt32 frames);
};

Probe* self(AEffect* effect) { return static_cast<Probe*>(effect->object); }

// Bounded to the nominal length of the request, as a careful plug-in writes.
void copyText(void* ptr, const char* text, size_t bytes) {
    char* out = static_cast<char*>(ptr);
    size_t i = 0;
    // Copies at most bytes - 1 characters and always writes a terminator, so bytes must be at
    // least 1; with kVstMaxParamStrLen + 1 = 9, "Param 3" fits whole and longer text is cut after
    // 8 characters.
    for (; i + 1 < bytes && text[i] != '\0'; ++i) out[i] = text[i];
    out[i] = '\0';
}

VstIntPtr dispatcherProc(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                         float opt) {
    return self(effect)->dispatch(opcode, index, value, ptr, opt);
}

void processReplacingProc(AEffect* effect, float** /*inputs*/, float** outputs, VstInt32 frames) {
    self(effect)->process(outputs, frames);
}

void processDoubleProc(AEffect*, double**, double**, VstInt32) {}
void processAccumulatingProc(AEffect*, float**, float**, VstInt32) {}

void setParameterProc(AEffect* effect, VstInt32 index, float value) {
    Probe* p = self(effect);
    p->logCall(kSetParameterCall, index, 0, nullptr, value);
    // The call is logged before the range check, so out-of-range indices still show up in the log;
    // only in-range ones change a value.
    if (index >= 0 && index < kNumParams) p->params[index] = value;
}

float getParameterProc(AEffect* effect, VstInt32 index) {
    Probe* p = self(effect);
    // Reads are not logged, and an out-of-range index reads as 0.
    return index >= 0 && index < kNumParams ? p->params[index] : 0.0f;
}

Probe::Probe(audioMasterCallback hostCallback) : host(hostCallback) {
    effect.magic = kEffectMagic;
    effect.dispatcher = dispatcherProc;
    // The accumulating entry point does nothing; sound comes only through processReplacing, which
    // the flags advertise.
    effect.process = processAccumulatingProc;
    effect.setParameter = setParameterProc;
    effect.getParameter = getParameterProc;
    effect.numPrograms = 1;
    effect.numParams = kNumParams;
    effect.numInputs = 0;
    effect.numOutputs = kNumOutputs;
    effect.flags = effFlagsCanReplacing | effFlagsIsSynth | effFlagsProgramChunks | effFlagsHasEditor;
    effect.ioRatio = 1.0f;
    effect.object = this;
    effect.uniqueID = kUniqueId;
    effect.version = 1;
    effect.processReplacing = processReplacingProc;
    effect.processDoubleReplacing = processDoubleProc;
}

VstIntPtr Probe::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    // Vendor commands from the test return before logCall, so reading the log or asking for host
    // calls never adds entries to the log itself.
    if (opcode == effVendorSpecific && index == kVendorIndex) return vendorCommand(value, ptr);
    logCall(opcode, index, value, ptr, opt);
    switch (opcode) {
    case effClose:
        // The count is bumped before the delete because the log outlives the instance; after
        // delete this, nothing touches members, and only the constant is returned.
        ++log->closeCount;
        delete this;
        return 1;
    case effMainsChanged:
        // A nonzero value means resume; the host's answer to the MIDI request is kept, and -1
        // stays there if the plug-in is never resumed.
        if (value != 0) log->wantMidiAnswer = callHost(audioMasterWantMidi, 0, 1);
        return 0;
    case effProcessEvents:
        storeEvents(static_cast<const VstEvents*>(ptr));
        return 1;
    case effGetParamName: {
        char text[32];
        std::snprintf(text, sizeof text, "Param %d", static_cast<int>(index));
        copyText(ptr, text, kVstMaxParamStrLen + 1);
        return 0;
    }
    case effGetParamLabel:
        copyText(ptr, "units", kVstMaxParamStrLen + 1);
        return 0;
    case effGetParamDisplay: {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", index >= 0 && index < kNumParams ? params[index] : 0.0f);
        copyText(ptr, text, kVstMaxParamStrLen + 1);
        return 0;
    }
    case effCanBeAutomated:
        return 1;
    case effGetChunk:
        *static_cast<void**>(ptr) = chunk.data();
        return static_cast<VstIntPtr>(chunk.size());
    case effSetChunk: {
        const auto* bytes = static_cast<const uint8_t*>(ptr);
        // value is the byte count the host passes; the chunk takes exactly that many bytes.
        chunk.assign(bytes, bytes + value);
        return 1;
    }
    case effGetEffectName:
        copyText(ptr, "Velmora Probe", kVstMaxEffectNameLen + 1);
        return 1;
    case effGetVendorString:
        copyText(ptr, "Velmora Tests", kVstMaxVendorStrLen + 1);
        return 1;
    case effGetProductString:
        copyText(ptr, "probe", kVstMaxProductStrLen + 1);
        return 1;
    case effGetPlugCategory:
        return kPlugCategSynth;
    case effGetVstVersion:
        return kVstVersion;
    case effCanDo: {
        const char* feature = static_cast<const char*>(ptr);
        for (const char* yes : {"receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo"})
            if (std::strcmp(feature, yes) == 0) return 1;
        // Any feature other than the three listed answers -1, the "cannot do" reply, not 0.
        return -1;
    }
    case effGetOutputProperties: {
        if (index < 0 || index >= kNumOutputs) return 0;
        auto* pin = static_cast<VstPinProperties*>(ptr);
        std::snprintf(pin->label, sizeof pin->label, "Probe %d", static_cast<int>(index) + 1);
        pin->flags = kVstPinIsActive | kVstPinIsStereo;
        return 1;
    }
    case effEditGetRect:
        *static_cast<ERect**>(ptr) = &rect;
        return 1;
    case effEditOpen:
        return 1;
    default:
        return 0;
    }
}

VstIntPtr Probe::vendorCommand(VstIntPtr command, void* ptr) {
    switch (command) {
    case kGetLog:
        *static_cast<const Log**>(ptr) = log;
        return 1;
    case kCallHost: {
        auto* call = static_cast<HostCall*>(ptr);
        call->result = host(call->nullEffect ? nullptr : &effect, call->opcode, call->index, call->value,
                            call->ptr, call->opt);
        return 1;
    }
    case kEditFromThreads: {
        const auto* request = static_cast<const EditGestures*>(ptr);
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < request->threads; ++t) {
            // gestures is copied into the lambda while request is read by reference only here; t
            // is both the parameter index and the index passed to beginEdit and endEdit.
            threads.emplace_back([this, t, &go, gestures = request->gestures] {
                while (!go.load()) std::this_thread::yield();
                for (int g = 0; g < gestures; ++g) {
                    callHost(audioMasterBeginEdit, t);
                    // The automated value walks from 0 toward 1; with gestures = 4 a thread sends
                    // 0, 0.25, 0.5 and 0.75, never 1.
                    callHost(audioMasterAutomate, t, 0, nullptr, static_cast<float>(g) / static_cast<float>(gestures));
                    callHost(audioMasterEndEdit, t);
                }
            });
        }
        go.store(true);
        // Joining before return keeps the local go flag alive for as long as any thread reads it,
        // and all host calls are finished when the command returns.
        for (std::thread& thread : threads) thread.join();
        return 1;
    }
    default:
        return 0;
    }
}

void Probe::storeEvents(const VstEvents* events) {
    // Each effProcessEvents replaces, rather than adds to, what is waiting to play, and a null
    // list just clears it.
    pendingCount = 0;
    if (events == nullptr) return;
    // VstEvents declares a two-element array, but the host allocates numEvents pointers, so the
    // loop indexes past the declared size.
    VstEvent* const* pointers = events->events;  // numEvents of them, whatever the declaration says
    for (VstInt32 i = 0; i < events->numEvents; ++i) {
        const VstEvent* e = pointers[i];
        // A null entry ends the list early, even if numEvents claims more.
        if (e == nullptr) break;
        VstMidiEvent midi{};
        std::memcpy(&midi, e, sizeof midi);
        if (log->eventCount < kMaxEvents) {
            Event& entry = log->events[log->eventCount++];
            // blockCount at this point is the number of process calls so far, so an event
            // delivered before the first block records block 0.
            entry = Event{log->blockCount, midi.type, midi.byteSize, midi.deltaFrames, {}};
            for (int b = 0; b < 3; ++b) entry.bytes[b] = static_cast<uint8_t>(midi.midiData[b]);
        }
        if (pendingCount < kMaxPendingEvents) pending[pendingCount++] = midi;
    }
}

void Probe::process(float** outputs, VstInt32 frames) {
    logCall(kProcessCall, 0, frames, nullptr, 0.0f);
    Block block;
    block.frames = frames;
    if (auto* time = reinterpret_cast<const VstTimeInfo*>(callHost(audioMasterGetTime, 0, kVstPpqPosValid | kVstTempoValid))) {
        block.timeInfoPresent = true;
        block.timeInfo = *time;
    }
    block.processLevel = callHost(audioMasterGetCurrentProcessLevel);
    // Blocks past kMaxBlocks are not stored, but blockCount keeps counting them.
    if (log->blockCount < kMaxBlocks) log->blocks[log->blockCount] = block;
    ++log->blockCount;

    std::fill_n(outputs[0], frames, 0.0f);
    // The right channel is a constant equal to parameter 0, so a test can read the parameter's
    // current value from the output.
    std::fill_n(outputs[1], frames, params[0]);
    for (int i = 0; i < pendingCount; ++i) {
        const VstMidiEvent& e = pending[i];
        // Offsets outside 0..frames-1 are skipped, so they produce no impulse and cannot write
        // outside the buffer.
        if (e.deltaFrames < 0 || e.deltaFrames >= frames) continue;
        const auto status = static_cast<uint8_t>(e.midiData[0]);
        const auto velocity = static_cast<uint8_t>(e.midiData[2]);
        const bool noteOn = (status & 0xF0) == 0x90 && velocity > 0;
        // Events on the same frame add up; a note-on with velocity 100 gives 100 / 127 ≈ 0.787,
        // while a note-on with velocity 0 or any other message gives kOtherImpulse.
        outputs[0][e.deltaFrames] += noteOn ? static_cast<float>(velocity) / 127.0f : kOtherImpulse;
    }
    // Events play in one block only; the next block is silent on the left channel unless new
    // events arrive.
    pendingCount = 0;
}

AEffect* createProbe(audioMasterCallback host) {
    Construction construction;
    construction.versionWithNullEffect = host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f);
    // A host answering 0 to the version request gets no instance; nothing is allocated in that
    // case.
    if (construction.versionWithNullEffect == 0) return nullptr;
    auto* probe = new Probe(host);
    construction.blockSizeWithNullEffect = host(nullptr, audioMasterGetBlockSize, 0, 0, nullptr, 0.0f);
    // The sample rate is asked with the probe's own effect pointer before the host has received
    // that pointer from the entry point.
    construction.sampleRateWithOwnEffect = probe->callHost(audioMasterGetSampleRate);
    probe->log->construction = construction;
    return &probe->effect;
}

}  // namespace

#ifdef PROBE_EXPORTS_ONLY_MAIN
// The older entry point name alone, as some Linux plug-ins export it.
extern "C" __attribute__((visibility("default"))) AEffect* probeLegacyMain(audioMasterCallback host) __asm__("main");
// With the asm label, this function is exported under the symbol name main rather than under its
// C++ name.
extern "C" AEffect* probeLegacyMain(audioMasterCallback host) { return createProbe(host); }
#else
// The default build exports only this entry point.
extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback host) {
    return createProbe(host);
}
#endif
