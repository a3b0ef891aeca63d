// The plug-in's normalised parameter values, slots 0..58. Written by the host, the editor,
// learned controllers and patch loading on any thread; read by the engine once per segment.
// Each value is one relaxed atomic float: whole values, no locks.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "params/ParamIndex.h"

class ParameterValues {
public:
    static constexpr bool isStored(int32_t index) noexcept { return index >= 0 && index < param::kNumParams; }

    float get(int32_t index) const noexcept {
        return isStored(index) ? values[static_cast<size_t>(index)].load(std::memory_order_relaxed) : 0.0f;
    }
    void set(int32_t index, float value) noexcept {
        if (isStored(index)) values[static_cast<size_t>(index)].store(value, std::memory_order_relaxed);
    }

private:
    std::array<std::atomic<float>, param::kNumParams> values{};
};
