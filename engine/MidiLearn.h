// MIDI learn: binds a controller number to the parameter that was changed last. The map is
// indexed by controller; binding removes the parameter's previous entry, so a parameter has
// at most one controller. Controllers arrive on the audio thread, the learn toggle on the
// editor's thread and parameter changes on any thread: every field is a relaxed atomic.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/ParameterSink.h"

class MidiLearn {
public:
    static constexpr int32_t kControllers = 128;
    static constexpr int32_t kUnbound = -1;

    MidiLearn() noexcept;

    // Learn mode on: target and last controller forgotten. Learn mode off: a target that no
    // controller arrived for loses its binding.
    void toggle() noexcept;

    // Every stored parameter change makes its parameter the learn target.
    void noteParameterChanged(int32_t index) noexcept { lastChangedParam.store(index, std::memory_order_relaxed); }

    // A learnable controller moved to `value` (0..127): bind it while learning with a target,
    // then the bound parameter follows the controller.
    void handleController(int32_t controller, int32_t value, ParameterSink& sink) noexcept;

    bool isActive() const noexcept { return active.load(std::memory_order_relaxed) != 0; }
    int32_t lastChangedParameter() const noexcept { return lastChangedParam.load(std::memory_order_relaxed); }
    int32_t lastController() const noexcept { return learnLastController.load(std::memory_order_relaxed); }

    // The parameter a controller controls; entries outside 0..58 count as unbound wherever
    // they are used, but are stored as given (a restored chunk may carry any byte).
    int32_t binding(int32_t controller) const noexcept;
    void setBinding(int32_t controller, int32_t parameterIndex) noexcept;

private:
    void unbindParameter(int32_t parameterIndex) noexcept;

    std::atomic<int32_t> active{0};
    std::atomic<int32_t> lastChangedParam{-1};
    std::atomic<int32_t> learnLastController{-1};
    std::array<std::atomic<int32_t>, kControllers> map;
};
