/*
 * Keeps the controller-to-parameter map and decides what a moving controller does.
 * handleController either binds the controller to the learn target (learn mode on, target set) or
 * forwards its scaled value to the parameter it is bound to. toggle flips learn mode and forgets
 * target and last controller each time. Binding first clears the parameter's earlier entry, so
 * through this path a parameter keeps one controller.
 */
#include "engine/MidiLearn.h"

#include "engine/ParameterValues.h"

MidiLearn::MidiLearn() noexcept {
    for (auto& entry : map) entry.store(kUnbound, std::memory_order_relaxed);
}

int32_t MidiLearn::binding(int32_t controller) const noexcept {
    // A controller number outside 0..127 reads as unbound.
    if (controller < 0 || controller >= kControllers) return kUnbound;
    return map[static_cast<size_t>(controller)].load(std::memory_order_relaxed);
}

void MidiLearn::setBinding(int32_t controller, int32_t parameterIndex) noexcept {
    // A controller number outside 0..127 is ignored.
    if (controller < 0 || controller >= kControllers) return;
    map[static_cast<size_t>(controller)].store(parameterIndex, std::memory_order_relaxed);
}

// The first entry holding the parameter, searched from controller 0 upward, is cleared.
void MidiLearn::unbindParameter(int32_t parameterIndex) noexcept {
    for (auto& entry : map) {
        if (entry.load(std::memory_order_relaxed) == parameterIndex) {
            entry.store(kUnbound, std::memory_order_relaxed);
            return;
        }
    }
}

void MidiLearn::toggle() noexcept {
    if (isActive()) {
        active.store(0, std::memory_order_relaxed);
        const int32_t target = lastChangedParameter();
        // -1 here means no learnable controller arrived since learn mode was switched on.
        if (target >= 0 && lastController() == -1) unbindParameter(target);
    } else {
        active.store(1, std::memory_order_relaxed);
    }
    lastChangedParam.store(-1, std::memory_order_relaxed);
    learnLastController.store(-1, std::memory_order_relaxed);
}

void MidiLearn::handleController(int32_t controller, int32_t value, ParameterSink& sink) noexcept {
    // Scaled in double, then narrowed: 64 gives about 0.504, 127 gives 1.0.
    const float normalised = static_cast<float>(static_cast<double>(value) / 127.0);
    const int32_t target = lastChangedParameter();

    if (!isActive() || target == -1) {
        // Recording the controller while learning keeps toggle from unbinding the target.
        if (isActive()) learnLastController.store(controller, std::memory_order_relaxed);
        const int32_t bound = binding(controller);
        // Only indices that isStored accepts are forwarded, so an unbound or stray entry does
        // nothing.
        if (ParameterValues::isStored(bound)) sink.setParameter(bound, normalised);
        return;
    }

    learnLastController.store(controller, std::memory_order_relaxed);
    // The old entry is cleared before the new one is set: unbindParameter clears the first match
    // from controller 0 upward, so the reverse order could clear the new binding instead.
    unbindParameter(target);
    setBinding(controller, target);
    sink.setParameter(target, normalised);
}
