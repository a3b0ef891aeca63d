// Allocation-free driving of the plug-in object; see RealtimeDriver.h.
#include "RealtimeDriver.h"

#include <cstddef>

#include "editor/VelmGui.h"

namespace {

constexpr size_t kHeaderWords = offsetof(VstEvents, events) / sizeof(VstIntPtr);
static_assert(offsetof(VstEvents, events) % sizeof(VstIntPtr) == 0);

}  // namespace

PreparedBlock::PreparedBlock(const std::vector<testing_support::TestMidi>& midi, int foreignEvents) {
    const size_t total = midi.size() + static_cast<size_t>(foreignEvents > 0 ? foreignEvents : 0);
    events_.resize(total);
    header_.assign(kHeaderWords + (total < 2 ? 2 : total), 0);
    // Foreign events go at every third place, as long as there are some left.
    size_t nextMidi = 0;
    int foreignLeft = foreignEvents;
    for (size_t i = 0; i < total; ++i) {
        VstMidiEvent& e = events_[i];
        e = VstMidiEvent{};
        e.byteSize = sizeof(VstMidiEvent);
        const bool foreign = foreignLeft > 0 && (i % 3 == 1 || nextMidi == midi.size());
        if (foreign) {
            e.type = kVstSysExType;
            e.deltaFrames = 0;
            --foreignLeft;
        } else {
            const testing_support::TestMidi& m = midi[nextMidi++];
            e.type = kVstMidiType;
            e.deltaFrames = m.deltaFrames;
            e.midiData[0] = static_cast<char>(m.status);
            e.midiData[1] = static_cast<char>(m.data1);
            e.midiData[2] = static_cast<char>(m.data2);
        }
    }
    auto* events = reinterpret_cast<VstEvents*>(header_.data());
    events->numEvents = static_cast<VstInt32>(total);
    events->reserved = 0;
    auto** slots = reinterpret_cast<VstEvent**>(header_.data() + kHeaderWords);
    for (size_t i = 0; i < total; ++i) slots[i] = reinterpret_cast<VstEvent*>(&events_[i]);
}

RealtimeDriver::RealtimeDriver(float sampleRate)
    : harness_(sampleRate),
      left_(static_cast<size_t>(kMaxBlockFrames), 0.0f),
      right_(static_cast<size_t>(kMaxBlockFrames), 0.0f) {
    // With its editor, as the module builds it: every parameter set on the audio path (host
    // automation, learned controllers) is handed on to the editor there too. The plug-in owns it.
    new VelmGui(&*harness_);
}

void RealtimeDriver::process(int32_t frames) {
    float* outputs[2] = {left_.data(), right_.data()};
    harness_->processReplacing(nullptr, outputs, frames);
    lastFrames_ = static_cast<size_t>(frames);
}
