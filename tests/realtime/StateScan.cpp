// The subnormal scan of engine, voice and chorus state; see StateScan.h.
#include "StateScan.h"

#include <cmath>
#include <cstdio>

void StateScan::check(const char* name, int voice, int element, double value, const std::string& where) {
    ++checked_;
    if (std::fpclassify(value) == FP_SUBNORMAL) report(name, voice, element, value, where);
}

void StateScan::check(const char* name, int voice, int element, float value, const std::string& where) {
    ++checked_;
    if (std::fpclassify(value) == FP_SUBNORMAL) report(name, voice, element, static_cast<double>(value), where);
}

void StateScan::report(const char* name, int voice, int element, double value, const std::string& where) {
    if (finds_++ > 0) return;
    char field[96];
    if (element >= 0)
        std::snprintf(field, sizeof field, "%s[%d]", name, element);
    else
        std::snprintf(field, sizeof field, "%s", name);
    char text[256];
    if (voice >= 0)
        std::snprintf(text, sizeof text, "voice %d %s = %g at %s", voice, field, value, where.c_str());
    else
        std::snprintf(text, sizeof text, "engine %s = %g at %s", field, value, where.c_str());
    first_ = text;
}

void StateScan::scanVoice(const Voice& v, int k, const std::string& where) {
    check("frequency", k, -1, v.frequency, where);
    check("targetFrequency", k, -1, v.targetFrequency, where);
    check("currentNote", k, -1, v.currentNote, where);
    check("targetNote", k, -1, v.targetNote, where);
    check("velocity", k, -1, v.velocity, where);
    check("gate", k, -1, v.gate, where);
    check("pitchBend", k, -1, v.pitchBend, where);
    check("modWheel", k, -1, v.modWheel, where);
    check("aftertouch", k, -1, v.aftertouch, where);
    check("portamentoTime", k, -1, v.portamentoTime, where);
    check("envLevel", k, -1, v.envLevel, where);
    check("lfoPhase", k, -1, v.lfoPhase, where);
    check("lfoDelayRamp", k, -1, v.lfoDelayRamp, where);
    check("ampSmoother.value", k, -1, v.ampSmoother.value, where);
    check("ampSmoother.offset", k, -1, v.ampSmoother.offset, where);
    for (int p = 0; p < param::kCopySize; ++p) check("params", k, p, v.params[p], where);
}

void StateScan::scanEngine(const SynthEngine& engine, const std::string& where) {
    const TransferSmoothers& t = engine.parameterSmoothers();
    check("transfer pwm smoother", -1, -1, t.pwm.value, where);
    check("transfer vcalevel smoother", -1, -1, t.vcaLevel.value, where);
    check("transfer vcffreq smoother", -1, -1, t.cutoff.value, where);
    check("transfer keyfollow smoother", -1, -1, t.keyFollow.value, where);
    check("cutoff curve smoother", -1, -1, engine.cutoffCurveSmoother().value, where);
    check("master volume smoother", -1, -1, engine.masterVolumeSmoother().value, where);
    for (int p = 0; p < param::kCopySize; ++p) check("parameter copy", -1, p, engine.parameter(p), where);
    for (int k = 0; k < SynthEngine::kNumVoices; ++k) scanVoice(engine.voice(k), k, where);
}

void StateScan::scanSamples(std::span<const float> samples, const char* name, const std::string& where) {
    for (size_t i = 0; i < samples.size(); ++i) check(name, -1, static_cast<int>(i), samples[i], where);
}
