#include "engine/ParameterTransfer.h"

#include <cmath>

#include "params/ParamIndex.h"

namespace {

struct SwitchSlot {
    int index;
    int max;
};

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
    s.value = s.value + static_cast<double>(static_cast<float>(static_cast<double>(target) - s.value));
    s.offset = -s.offset;
    return static_cast<float>(s.value);
}

// Key follow carries the smoother's alternating bias: at 0 the engine sees ±1e-8 in turn.
float withAlternatingBias(ValueSmoother& s, float target) noexcept {
    s.value = s.value + ((static_cast<double>(target) + s.offset) - s.value);
    s.offset = -s.offset;
    return static_cast<float>(s.value);
}

}  // namespace

float switchPosition(float value, int max) noexcept {
    const float scaled = static_cast<float>(static_cast<double>(value) * static_cast<double>(max));
    return std::trunc(scaled);
}

void transferParameters(const ParameterValues& values, TransferSmoothers& smoothers, float* copy) noexcept {
    for (const SwitchSlot& slot : kSwitches) copy[slot.index] = switchPosition(values.get(slot.index), slot.max);
    for (int index : kPlainSlots) copy[index] = values.get(index);
    copy[param::dcopwm] = static_cast<float>(stepTenth(smoothers.pwm, values.get(param::dcopwm)));
    copy[param::vcalevel] = static_cast<float>(stepTenth(smoothers.vcaLevel, values.get(param::vcalevel)));
    copy[param::vcffreq] = wholeStep(smoothers.cutoff, values.get(param::vcffreq));
    copy[param::vcfkeyfollow] = withAlternatingBias(smoothers.keyFollow, values.get(param::vcfkeyfollow));
}
