// Performance controllers as the MIDI handler and the editor's wheels leave them; the engine
// takes them over once per segment. Relaxed atomics: written on the audio thread (MIDI) and
// the editor's thread (wheels), read by the engine and the editor.
#pragma once

#include <atomic>
#include <cstdint>

struct ControllerState {
    std::atomic<int32_t> pitchBend{8192};   // 0..16383, centre 8192
    std::atomic<int32_t> modWheel{0};       // 0..127, controller 1
    std::atomic<int32_t> aftertouch{0};     // 0..127, channel or key pressure
    std::atomic<int32_t> sustainPedal{0};   // 0 or 1, controller 64
};
