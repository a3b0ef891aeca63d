// The subnormal scan of engine, voice and chorus state; see StateScan.h.
#include "StateScan.h"

#include <cmath>
#include <cstdio>

// Each check counts one value and reports it only when it is subnormal.
void StateScan::check(const char* name, const char* member, int voice, int element, double value,
                      const std::string& where) {
    // checked_ grows for every value looked at, subnormal or not, so a scan that saw nothing can
    // be told apart from one that found nothing.
    ++checked_;
    if (std::fpclassify(value) == FP_SUBNORMAL) report(name, member, voice, element, value, where);
}

void StateScan::check(const char* name, const char* member, int voice, int element, float value,
                      const std::string& where) {
    // The float is classified as a float before it is widened for the message. A subnormal float
    // such as 1e-40 is a normal double, so widening first would hide it.
    ++checked_;
    if (std::fpclassify(value) == FP_SUBNORMAL) report(name, member, voice, element, static_cast<double>(value), where);
}

void StateScan::report(const char* name, const char* member, int voice, int element, double value,
                       const std::string& where) {
    // Only the first find is described. finds_ is post-incremented, so the count is 0 on the first
    // call and 1 afterwards. Later finds only raise the count, so first_ keeps the earliest
    // location in scan order.
    if (finds_++ > 0) return;
    char field[128];
    // A negative element marks a scalar member. For example, name "vcf.vcf" with member ".low"
    // gives "vcf.vcf.low", and element 3 gives a suffix of "[3]". snprintf cuts the text to fit
    // the 128-byte buffer.
    if (element >= 0)
        std::snprintf(field, sizeof field, "%s%s[%d]", name, member, element);
    else
        std::snprintf(field, sizeof field, "%s%s", name, member);
    char text[256];
    // A negative voice marks engine-wide state. For example, voice 2 gives "voice 2 vcf.vcf.low =
    // 1e-39 at " followed by where.
    if (voice >= 0)
        std::snprintf(text, sizeof text, "voice %d %s = %g at %s", voice, field, value, where.c_str());
    else
        std::snprintf(text, sizeof text, "engine %s = %g at %s", field, value, where.c_str());
    first_ = text;
}

// Every field of an SvfState is checked under the filter's name, with no element index.
void StateScan::scanSvf(const char* name, const SvfState& s, int voice, const std::string& where) {
    check(name, ".low", voice, -1, s.low, where);
    check(name, ".band", voice, -1, s.band, where);
    check(name, ".high", voice, -1, s.high, where);
    check(name, ".g", voice, -1, s.g, where);
    check(name, ".r", voice, -1, s.r, where);
    check(name, ".offset", voice, -1, s.offset, where);
    check(name, ".sampleRate", voice, -1, s.sampleRate, where);
    check(name, ".scale", voice, -1, s.scale, where);
}

// A DcTracker has two fields, value and offset, and both are checked with the tracker's name as
// prefix.
void StateScan::scanTracker(const char* name, const DcTracker& t, int voice, const std::string& where) {
    check(name, ".value", voice, -1, t.value, where);
    check(name, ".offset", voice, -1, t.offset, where);
}

// Checks one voice's scalar fields, its parameter copy, oscillator, LFO, filters and smoothers,
// each tagged with voice index k so a find names the voice it came from.
void StateScan::scanVoice(const Voice& v, int k, const std::string& where) {
    check("frequency", k, -1, v.frequency, where);
    check("targetFrequency", k, -1, v.targetFrequency, where);
    check("currentNote", k, -1, v.currentNote, where);
    check("targetNote", k, -1, v.targetNote, where);
    check("noteNumber", k, -1, v.noteNumber, where);
    check("velocity", k, -1, v.velocity, where);
    check("gate", k, -1, v.gate, where);
    check("pitchBend", k, -1, v.pitchBend, where);
    check("modWheel", k, -1, v.modWheel, where);
    check("aftertouch", k, -1, v.aftertouch, where);
    check("portamentoTime", k, -1, v.portamentoTime, where);
    check("envLevel", k, -1, v.envLevel, where);
    check("lfoPhase", k, -1, v.lfoPhase, where);
    check("denormalOffset", k, -1, v.denormalOffset, where);
    // Each of the kCopySize parameter entries is reported with its index p as the element.
    for (int p = 0; p < param::kCopySize; ++p) check("params", k, p, v.params[p], where);

    const Dco& d = v.dco;
    check("dco.phaseIncrement", k, -1, d.phaseIncrement, where);
    check("dco.phaseIncrement2", k, -1, d.phaseIncrement2, where);
    check("dco.phase1", k, -1, d.phase1, where);
    check("dco.phase2", k, -1, d.phase2, where);
    check("dco.phaseHalf", k, -1, d.phaseHalf, where);
    check("dco.phaseQuarter", k, -1, d.phaseQuarter, where);
    check("dco.increment1", k, -1, d.increment1, where);
    check("dco.increment2", k, -1, d.increment2, where);
    check("dco.incrementHalf", k, -1, d.incrementHalf, where);
    check("dco.incrementQuarter", k, -1, d.incrementQuarter, where);
    check("dco.period1", k, -1, d.period1, where);
    check("dco.period2", k, -1, d.period2, where);
    check("dco.periodHalf", k, -1, d.periodHalf, where);
    check("dco.periodQuarter", k, -1, d.periodQuarter, where);
    check("dco.power", k, -1, d.power, where);
    check("dco.pwmSmoother.value", k, -1, d.pwmSmoother.value, where);
    check("dco.pwmSmoother.offset", k, -1, d.pwmSmoother.offset, where);
    // Through scanTracker the reported names become "dco.sawDcTracker.value" and
    // "dco.sawDcTracker.offset".
    scanTracker("dco.sawDcTracker", d.sawDcTracker, k, where);

    check("lfo.lfoDelayRamp", k, -1, v.lfo.lfoDelayRamp, where);
    check("lfo.pwmLfoPhase", k, -1, v.lfo.pwmLfoPhase, where);

    scanSvf("highPass.bassBoostFilter", v.highPass.bassBoostFilter, k, where);
    scanTracker("highPass.hpfState", v.highPass.hpfState, k, where);
    scanTracker("highPass.preFilterDcTracker", v.highPass.preFilterDcTracker, k, where);
    scanSvf("vcf.vcf", v.vcf.vcf, k, where);
    scanTracker("vcf.cutoffSmoother", v.vcf.cutoffSmoother, k, where);
    scanTracker("ampSmoother", v.ampSmoother, k, where);
    scanTracker("outputDcTracker", v.outputDcTracker, k, where);
}

// The scalar chorus fields are always checked. The per-sample lineLeft and lineRight buffers are
// checked only when withDelayLines is set, each entry with its index.
void StateScan::scanChorus(const Chorus& c, bool withDelayLines, const std::string& where) {
    check("chorus.sampleRate", -1, -1, c.sampleRate, where);
    check("chorus.rate", -1, -1, c.rate, where);
    check("chorus.inputGain", -1, -1, c.inputGain, where);
    check("chorus.mix", -1, -1, c.mix, where);
    check("chorus.baseDelay", -1, -1, c.baseDelay, where);
    check("chorus.depth", -1, -1, c.depth, where);
    check("chorus.phase", -1, -1, c.phase, where);
    check("chorus.phaseIncrement", -1, -1, c.phaseIncrement, where);
    check("chorus.delayedLeft", -1, -1, c.delayedLeft, where);
    check("chorus.delayedRight", -1, -1, c.delayedRight, where);
    if (!withDelayLines) return;
    for (size_t i = 0; i < c.lineLeft.size(); ++i) check("chorus.lineLeft", -1, static_cast<int>(i), c.lineLeft[i], where);
    for (size_t i = 0; i < c.lineRight.size(); ++i)
        check("chorus.lineRight", -1, static_cast<int>(i), c.lineRight[i], where);
}

// Checks the engine in a fixed order: the transfer smoothers, the curve and master volume
// smoothers, the engine's parameter copy, every voice from 0 to kNumVoices - 1, and then the
// chorus. That order decides which find becomes first_.
void StateScan::scanEngine(const SynthEngine& engine, const std::string& where, bool withDelayLines) {
    const TransferSmoothers& t = engine.parameterSmoothers();
    check("transfer pwm smoother", -1, -1, t.pwm.value, where);
    check("transfer vcalevel smoother", -1, -1, t.vcaLevel.value, where);
    check("transfer vcffreq smoother", -1, -1, t.cutoff.value, where);
    check("transfer keyfollow smoother", -1, -1, t.keyFollow.value, where);
    check("cutoff curve smoother", -1, -1, engine.cutoffCurveSmoother().value, where);
    check("master volume smoother", -1, -1, engine.masterVolumeSmoother().value, where);
    for (int p = 0; p < param::kCopySize; ++p) check("parameter copy", -1, p, engine.parameter(p), where);
    for (int k = 0; k < SynthEngine::kNumVoices; ++k) scanVoice(engine.voice(k), k, where);
    scanChorus(engine.stereoChorus(), withDelayLines, where);
}

void StateScan::scanCutoffCurve(const SynthEngine& engine, int32_t frames, const std::string& where) {
    const float* curve = engine.voice(0).cutoffCurve;
    // A null cutoffCurve on voice 0 means there is no curve to look at, so nothing is checked or
    // counted.
    if (curve == nullptr) return;
    // Reads frames entries from the pointer, so the caller must not pass more frames than the
    // curve holds.
    for (int32_t i = 0; i < frames; ++i) check("cutoff curve", -1, i, curve[i], where);
}

void StateScan::scanSamples(std::span<const float> samples, const char* name, const std::string& where) {
    // Samples are reported as engine state (voice -1), with the sample's position as the element.
    for (size_t i = 0; i < samples.size(); ++i) check(name, -1, static_cast<int>(i), samples[i], where);
}
