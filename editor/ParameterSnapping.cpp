#include "editor/ParameterSnapping.h"

#include <cmath>

#include "params/ParamIndex.h"

namespace {

// Steps between the lowest and the highest position; 0 = continuous.
int32_t stepsOf(int32_t paramIndex) noexcept {
    switch (paramIndex) {
        case param::dcorange:
        case param::dcoenvmode:
        case param::dcopulse:
        case param::dcosublevel:
        case param::dconoiselevel:
        case param::vcfhpf:
        case param::vcfenvmode:
        case param::vcaenv:
            return 3;  // four positions
        case param::benderrange:
            return 12;  // 0..12 semitones
        case param::dcosaw:
        case param::dcosub:
            return 5;  // six modes
        default:
            return 0;
    }
}

}  // namespace

// The product is rounded to single precision before the floor, so 1/3 × 3 lands on 1 and not
// just below it.
float snappedForDisplay(int32_t paramIndex, float value) noexcept {
    const int32_t steps = stepsOf(paramIndex);
    if (steps == 0) return value;
    const float positions = static_cast<float>(steps);
    const float scaled = value * positions;
    return std::floor(scaled) / positions;
}
