// Drives a VelmVST2 object directly, as a host would but without loading the module: a host
// callback that answers the requests a synth makes, event delivery and block rendering.
#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "plugin/VelmVST2.h"

namespace testing_support {

// Three MIDI bytes, plus the frame within the next processed block at which they take effect.
struct TestMidi {
    int32_t deltaFrames;
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
};

// The channel goes into the low nibble of the status byte, so only values 0 to 15 keep the message
// a note-on.
inline TestMidi noteOnAt(int32_t frame, int key, int velocity = 100, int channel = 0) {
    return {frame, static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(key), static_cast<uint8_t>(velocity)};
}
// A note-off is always on channel 0 with velocity 0.
inline TestMidi noteOffAt(int32_t frame, int key) {
    return {frame, 0x80, static_cast<uint8_t>(key), 0};
}
inline TestMidi controllerAt(int32_t frame, int controller, int value) {
    return {frame, 0xB0, static_cast<uint8_t>(controller), static_cast<uint8_t>(value)};
}
// The 14-bit value is split into two 7-bit bytes, low byte first: 8192, the centre, becomes data1
// 0 and data2 64.
inline TestMidi pitchBendAt(int32_t frame, int value14) {
    return {frame, 0xE0, static_cast<uint8_t>(value14 & 0x7F), static_cast<uint8_t>((value14 >> 7) & 0x7F)};
}

class PluginHarness {
public:
    // These counters are static and shared by every harness in the process; tests read them to see
    // whether the plugin asked for MIDI or for the time.
    static inline std::atomic<int> wantMidiRequests{0};
    static inline std::atomic<int> timeRequests{0};

    static VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
        // There is one static block for the whole process: position 0, 44100 Hz, 120 BPM, 4/4,
        // transport playing. It is the same whatever rate the harness was built with.
        static VstTimeInfo timeInfo{0.0, 44100.0, 0.0, 0.0, 120.0, 0.0, 0.0, 0.0, 4, 4, 0, 0, 0,
                                    kVstPpqPosValid | kVstTempoValid | kVstTransportPlaying};
        switch (opcode) {
            case audioMasterVersion: return 2400;
            case audioMasterWantMidi: ++wantMidiRequests; return 1;
            case audioMasterGetTime: ++timeRequests; return reinterpret_cast<VstIntPtr>(&timeInfo);
            default: return 0;
        }
    }

    // The rate is set before resume, the order in which a host prepares a plugin.
    explicit PluginHarness(float sampleRate = 44100.0f) : plugin(std::make_unique<VelmVST2>(hostCallback)) {
        plugin->setSampleRate(sampleRate);
        plugin->resume();
    }

    VelmVST2& operator*() { return *plugin; }
    VelmVST2* operator->() { return plugin.get(); }
    SynthEngine& engine() { return plugin->synthEngine(); }

    void send(std::initializer_list<TestMidi> events) { send(std::vector<TestMidi>(events)); }
    void send(const std::vector<TestMidi>& events) {
        // Both vectors stay alive until processEvents returns. pointers refers into storage, which
        // is not resized after it is filled.
        std::vector<VstMidiEvent> storage(events.size());
        std::vector<VstEvent*> pointers(events.size());
        for (size_t i = 0; i < events.size(); ++i) {
            VstMidiEvent& e = storage[i];
            e = VstMidiEvent{};
            e.type = kVstMidiType;
            e.byteSize = sizeof(VstMidiEvent);
            e.deltaFrames = events[i].deltaFrames;
            e.midiData[0] = static_cast<char>(events[i].status);
            e.midiData[1] = static_cast<char>(events[i].data1);
            e.midiData[2] = static_cast<char>(events[i].data2);
            pointers[i] = reinterpret_cast<VstEvent*>(&e);
        }
        // VstEvents declares two pointers; hosts allocate as many as they send.
        std::vector<unsigned char> block(sizeof(VstEvents) + sizeof(VstEvent*) * events.size());
        // The buffer has room for n pointers after the header, beyond the two slots the struct
        // declares, so the writes through slots stay inside the buffer.
        auto* list = reinterpret_cast<VstEvents*>(block.data());
        list->numEvents = static_cast<VstInt32>(events.size());
        list->reserved = 0;
        VstEvent** slots = list->events;
        for (size_t i = 0; i < events.size(); ++i) slots[i] = pointers[i];
        plugin->processEvents(list);
    }

    // Renders one block; the output stays in left/right.
    void process(int32_t frames) {
        // Using assign resizes and zeroes the buffers on every call, so left and right hold
        // exactly the last block rendered.
        left.assign(static_cast<size_t>(frames), 0.0f);
        right.assign(static_cast<size_t>(frames), 0.0f);
        float* outputs[2] = {left.data(), right.data()};
        // The inputs argument is nullptr, so no input buffers are passed.
        plugin->processReplacing(nullptr, outputs, frames);
    }

    // Renders `frames` in blocks of `blockSize`, collecting the left channel.
    std::vector<float> render(int32_t frames, int32_t blockSize = 512) {
        std::vector<float> collected;
        collected.reserve(static_cast<size_t>(frames));
        while (frames > 0) {
            // The last block takes whatever is left: 1000 frames at 512 are rendered as 512 and
            // then 488.
            const int32_t n = frames < blockSize ? frames : blockSize;
            process(n);
            collected.insert(collected.end(), left.begin(), left.end());
            frames -= n;
        }
        return collected;
    }

    // These are overwritten by each process call; render copies the left one after each block.
    std::vector<float> left;
    std::vector<float> right;

private:
    std::unique_ptr<VelmVST2> plugin;
};

}  // namespace testing_support
