// One-pole follower used by the voice for DC removal and smoothing. The offset is added to
// the input and changes sign on every update, so its bias averages out and the state never
// decays into subnormals.
#pragma once

struct DcTracker {
    double value = 0.0;
    double offset = 1e-5;
};

inline double track(DcTracker& t, double input, double coefficient) noexcept {
    t.value = t.value + (input + t.offset - t.value) * coefficient;
    t.offset = -t.offset;
    return t.value;
}
