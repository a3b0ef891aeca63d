// Per-segment envelope coefficients. Called by Voice::render once per segment (audio thread).
#include "voice/Envelope.h"

#include <cmath>

#include "params/ParamIndex.h"
#include "voice/SwitchPosition.h"

float timeCoefficient(const std::array<double, 128>& envTimes, float timeValue,
                      double sampleRate) noexcept {
    // Index 0 (no time at all) is never used: the shortest segment is T(1) = 0.94 ms.
    int32_t index = truncatedIndex(static_cast<double>(timeValue) * 127.0, 127);
    if (index < 1) index = 1;
    const auto slot = static_cast<size_t>(index);
    return static_cast<float>(1.0 / (envTimes[slot] * sampleRate + 1.0));
}

Envelope prepareEnvelope(const std::array<double, 128>& envTimes, const float* params,
                         double currentNote, double sampleRate) noexcept {
    const double keyFollowAmount = params[param::envkeyfollow];
    const double kf = std::pow(2.0, (keyFollowAmount / 14.0) * 1.5 * (currentNote - 60.0));

    const auto coefficient = [&](float timeValue) {
        return static_cast<double>(timeCoefficient(envTimes, timeValue, sampleRate)) * kf;
    };
    const double t1 = params[param::envt1];
    const double t2 = params[param::envt2];

    Envelope env;
    env.cAttack = coefficient(static_cast<float>(t1 * 0.99 + 0.01));
    env.cRise = coefficient(params[param::envt2]);
    // A falling move to L2 takes at least T(23) = 25.7 ms, a rising one at least 0.94 ms.
    env.cFall = coefficient(static_cast<float>(t2 * 0.8111 + 0.1889));
    env.cSustain = coefficient(params[param::envt3]);
    env.cRelease = coefficient(params[param::envt4]);
    env.envl1 = params[param::envl1];
    env.envl2 = params[param::envl2];
    env.envl3 = params[param::envl3];
    env.dcoMode = switchPosition(params[param::dcoenvmode]);
    env.vcfMode = switchPosition(params[param::vcfenvmode]);
    env.vcaMode = switchPosition(params[param::vcaenv]);
    const double depth = params[param::dcoenvdepth];
    env.dcoDepthSquared = depth * depth;
    return env;
}
