// MIDI dispatch: one message at its frame, on the audio thread. Notes start and stop voices,
// controllers set the performance state the next segment takes over, learnable controllers
// change parameters. All 16 channels are treated alike.
#include "engine/SynthEngine.h"

namespace {

bool isLearnable(int32_t controller) noexcept {
    return controller == 0 || (controller >= 2 && controller <= 63) || (controller >= 65 && controller <= 119);
}

}  // namespace

void SynthEngine::handleMidiMessage(int32_t /*channel*/, int32_t status, int32_t data1, int32_t data2) noexcept {
    // The editor's MIDI indicator stays lit for 0.1 s after any event.
    midiActivityFrames.store(static_cast<int32_t>(sampleRate * static_cast<double>(0.1f)), std::memory_order_relaxed);

    switch (status) {
        case 0x90:
            if (data2 > 0) {
                idleFrames = 0;
                noteOn(data1, data2);
                if (values.get(param::chordmemory) > 0.0f) chordWrite();
            } else {
                noteOffFromMidi(data1);
            }
            break;
        case 0x80:
            noteOffFromMidi(data1);
            break;
        case 0xB0:
            handleControlChange(data1, data2);
            break;
        case 0xA0:
            controllers.aftertouch.store(data2, std::memory_order_relaxed);
            break;
        case 0xD0:
            controllers.aftertouch.store(data1, std::memory_order_relaxed);
            break;
        case 0xE0:
            controllers.pitchBend.store(data2 * 128 + data1, std::memory_order_relaxed);
            break;
        default:
            break;  // program change and system messages
    }
}

// Releasing the last key while chord write is on ends chord write.
void SynthEngine::noteOffFromMidi(int32_t note) noexcept {
    noteOff(note, 0);
    if (values.get(param::chordmemory) > 0.0f && heldKeyCount() == 0) sink.setParameter(param::chordmemory, 0.0f);
}

void SynthEngine::handleControlChange(int32_t controller, int32_t value) noexcept {
    switch (controller) {
        case 1:
            controllers.modWheel.store(value, std::memory_order_relaxed);
            return;
        case 64:
            controllers.sustainPedal.store(value >= 64 ? 1 : 0, std::memory_order_relaxed);
            return;
        case 123:  // all notes off
        case 126:  // mono mode on: releases the notes, leaves the play mode alone
            allNotesOff();
            return;
        default:
            break;
    }
    // 120, 121, 122, 124, 125 and 127 are ignored: no sound-off, no controller reset.
    if (isLearnable(controller)) learn.handleController(controller, value, sink);
}
