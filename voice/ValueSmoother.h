// One-pole smoothers with an alternating anti-denormal bias. The bias changes sign at every
// update, so it averages out and the state never decays into subnormal numbers.
#pragma once

// Engine-level smoother (master volume, parameter transfer, cutoff curve): the bias is
// ±1e-8 and, where a step is taken, it moves a fixed share of the remaining distance.
struct ValueSmoother {
    double value = 0.0;
    double offset = 1e-8;
};

// Takes a tenth of the remaining distance: step = (target − value) / 10 rounded to single
// precision, then the bias flips. Returns the new value.
inline double stepTenth(ValueSmoother& s, float target) noexcept {
    const float step = static_cast<float>((static_cast<double>(target) - s.value) / 10.0);
    s.value = s.value + static_cast<double>(step);
    s.offset = -s.offset;
    return s.value;
}
