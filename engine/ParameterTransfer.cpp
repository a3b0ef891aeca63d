/*
 * Fills the engine's per-segment copy of the parameters, indexed by parameter index, from the
 * stored values. Each value passes through heldToUnit. Switches are truncated to positions, plain
 * slots are copied as they are, and four continuous slots go through smoothers in
 * TransferSmoothers that persist from segment to segment. healTransferSmoothers puts any smoother
 * whose state is no longer finite back on its target.
 */
#include "engine/ParameterTransfer.h"

#include <cmath>

#include "params/ParamIndex.h"

namespace {

// A switch parameter and the position that a value of 1.0 reaches.
struct SwitchSlot {
    int index;
    int max;
};

// A switch with max 3 has positions 0..3, and only a value of 1.0 reaches 3.
constexpr SwitchSlot kSwitches[] = {
    {param::dcorange, 3},     {param::dcoenvmode, 3},    {param::benderrange, 12}, {param::dcopulse, 3},
    {param::dcosaw, 5},       {param::dcosub, 5},        {param::dcosublevel, 3},  {param::dconoiselevel, 3},
    {param::vcfhpf, 3},       {param::vcfenvmode, 3},    {param::vcaenv, 3},
};

// Slots that reach the engine as the value itself.
constexpr int kPlainSlots[] = {
    param::dcolfo,        param::dcoenvdepth,   param::dcoafterdepth, param::dcopwmrate,  param::vcfreso,
    param::vcfenv,        param::vcflfo,        param::vcfafterdepth, param::vcaafterdepth, param::chorusenabled,
    param::chorusrate,    param::lforate,       param::lfodelay,      param::envt1,       param::envl1,
    param::envt2,         param::envl2,         param::envt3,         param::envl3,       param::envt4,
    param::envkeyfollow,  param::aftertouchenabled, param::retrigdco, param::retriglfo,   param::filterFm,
};

// The cutoff takes the whole step at segment level: the engine gets the value at once; the
// per-sample smoothing happens when the voices render.
float wholeStep(ValueSmoother& s, float target) noexcept {
    // The difference is rounded to float before it is added, so the value lands on the target up
    // to float rounding. The offset still flips, keeping the smoother's alternation in step.
    s.value = s.value + static_cast<double>(static_cast<float>(static_cast<double>(target) - s.value));
    s.offset = -s.offset;
    return static_cast<float>(s.value);
}

// Key follow carries the smoother's alternating bias: at 0 the engine sees ±1e-8 in turn.
float withAlternatingBias(ValueSmoother& s, float target) noexcept {
    // The value jumps to target plus offset in one step, with no fractional approach.
    s.value = s.value + ((static_cast<double>(target) + s.offset) - s.value);
    s.offset = -s.offset;
    return static_cast<float>(s.value);
}

}  // namespace

float switchPosition(float value, int max) noexcept {
    // The product is formed in double and rounded to float, then truncated toward zero: 0.99 with
    // max 3 gives 2.97, which becomes position 2.
    const float scaled = static_cast<float>(static_cast<double>(value) * static_cast<double>(max));
    return std::trunc(scaled);
}

bool healSmoother(ValueSmoother& s, float target) noexcept {
    // A finite smoother is left untouched and reports false.
    if (std::isfinite(s.value) && std::isfinite(s.offset)) return false;
    s.value = static_cast<double>(target);
    // The offset goes back to a default-constructed smoother's offset.
    s.offset = ValueSmoother{}.offset;
    return true;
}

void transferParameters(const ParameterValues& values, TransferSmoothers& smoothers, float* copy) noexcept {
    const auto taken = [&values](int index) noexcept { return heldToUnit(values.get(index)); };
    for (const SwitchSlot& slot : kSwitches) copy[slot.index] = switchPosition(taken(slot.index), slot.max);
    for (int index : kPlainSlots) copy[index] = taken(index);
    // PWM and VCA level take a partial step toward the target each segment, so they need the
    // smoother state carried between calls.
    copy[param::dcopwm] = static_cast<float>(stepTenth(smoothers.pwm, taken(param::dcopwm)));
    copy[param::vcalevel] = static_cast<float>(stepTenth(smoothers.vcaLevel, taken(param::vcalevel)));
    copy[param::vcffreq] = wholeStep(smoothers.cutoff, taken(param::vcffreq));
    copy[param::vcfkeyfollow] = withAlternatingBias(smoothers.keyFollow, taken(param::vcfkeyfollow));
}

bool healTransferSmoothers(const ParameterValues& values, TransferSmoothers& smoothers) noexcept {
    const auto taken = [&values](int index) noexcept { return heldToUnit(values.get(index)); };
    // Not short-circuited: every broken smoother is put back.
    const bool pwm = healSmoother(smoothers.pwm, taken(param::dcopwm));
    const bool level = healSmoother(smoothers.vcaLevel, taken(param::vcalevel));
    const bool cutoff = healSmoother(smoothers.cutoff, taken(param::vcffreq));
    const bool keyFollow = healSmoother(smoothers.keyFollow, taken(param::vcfkeyfollow));
    // True when at least one smoother was reset.
    return pwm || level || cutoff || keyFollow;
}
