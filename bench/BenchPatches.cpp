// The Velmora settings of the bench's patches; see BenchPatches.h.
#include "BenchPatches.h"

#include <initializer_list>
#include <utility>

#include "params/ParamIndex.h"

namespace {

// Switch position k of a switch whose highest position is `max`, as a host sends it.
constexpr float position(int k, int max) { return static_cast<float>(k) / static_cast<float>(max); }

void set(VstInstance& instance, std::initializer_list<std::pair<int, float>> values) {
    for (const auto& [index, value] : values) instance.setParameter(index, value);
}

// Everything the voice can run at once: saw mode 3 (two table look-ups and a DC tracker),
// pulse mode 3, sub mode 3 at full level, noise, the PWM LFO, resonance 0.8, the envelope and
// the LFO on pitch and cutoff, and the chorus. The envelope keeps moving for the first
// second and then sustains, the LFO runs at about 4 Hz from the start.
void applyHeavy(VstInstance& instance) {
    set(instance, {
        {param::dcosaw, position(3, 5)},
        {param::dcopulse, position(3, 3)},
        {param::dcosub, position(3, 5)},
        {param::dcosublevel, position(3, 3)},
        {param::dconoiselevel, position(1, 3)},
        {param::dcopwm, 0.5f},
        {param::dcopwmrate, 0.5f},
        {param::vcffreq, 0.55f},
        {param::vcfreso, 0.8f},
        {param::dcoenvmode, position(0, 3)},
        {param::dcoenvdepth, 0.3f},
        {param::vcfenvmode, position(0, 3)},
        {param::vcfenv, 0.6f},
        {param::dcolfo, 0.2f},
        {param::vcflfo, 0.4f},
        {param::lforate, 0.75f},
        {param::lfodelay, 0.0f},
        {param::envt1, 0.3f},
        {param::envl1, 1.0f},
        {param::envt2, 0.4f},
        {param::envl2, 0.7f},
        {param::envt3, 0.5f},
        {param::envl3, 0.6f},
        {param::envt4, 0.4f},
        {param::chorusenabled, 1.0f},
        {param::chorusrate, 0.5f},
    });
}

// Mono play mode with legato portamento: overlapping keys glide on voice 0 without
// restarting its envelope.
void applyMonoLegato(VstInstance& instance) {
    set(instance, {
        {param::monopoly, position(0, 1)},
        {param::portamode, position(1, 1)},
        {param::portatime, 0.3f},
        {param::dcosaw, position(1, 5)},
        {param::vcffreq, 0.6f},
        {param::vcfreso, 0.5f},
    });
}

}  // namespace

void applyVelmoraPatch(VstInstance& instance, BenchPatch patch) {
    switch (patch) {
        case BenchPatch::velmoraDefault: return;
        case BenchPatch::heavy: applyHeavy(instance); return;
        case BenchPatch::monoLegato: applyMonoLegato(instance); return;
    }
}
