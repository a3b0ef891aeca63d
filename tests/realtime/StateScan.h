// Looks through every floating-point field of the engine, its voices and its chorus for
// subnormal numbers (std::fpclassify), and keeps the first one found with its name. The
// fields are listed by name: a field added to the DSP state belongs on this list. Test
// thread, between blocks.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/SynthEngine.h"

class StateScan {
public:
    // `where` names the moment (e.g. the block) in the report of the first find.
    // The delay lines of the chorus (88200 values) are scanned only with `withDelayLines`:
    // every 64 blocks of 512 frames reach each sample before it is overwritten.
    void scanEngine(const SynthEngine& engine, const std::string& where, bool withDelayLines = true);
    // The first `frames` entries of the engine's per-sample cutoff curve.
    void scanCutoffCurve(const SynthEngine& engine, int32_t frames, const std::string& where);
    void scanSamples(std::span<const float> samples, const char* name, const std::string& where);

    bool clean() const noexcept { return finds_ == 0; }
    uint64_t finds() const noexcept { return finds_; }
    uint64_t fieldsChecked() const noexcept { return checked_; }
    // "voice 3 ampSmoother.value = 4.9e-324 at block 812"; empty while clean.
    const std::string& firstFind() const noexcept { return first_; }

    // One field; `voice` -1 for engine state, `element` -1 for a field that is no array.
    // Floats are checked as floats: a subnormal float is a normal double.
    void check(const char* name, int voice, int element, double value, const std::string& where) {
        check(name, "", voice, element, value, where);
    }
    void check(const char* name, int voice, int element, float value, const std::string& where) {
        check(name, "", voice, element, value, where);
    }
    // The same for a member of a record: `name` and `member` are joined in the report only.
    void check(const char* name, const char* member, int voice, int element, double value, const std::string& where);
    void check(const char* name, const char* member, int voice, int element, float value, const std::string& where);

private:
    void scanVoice(const Voice& v, int index, const std::string& where);
    void scanSvf(const char* name, const SvfState& s, int voice, const std::string& where);
    void scanTracker(const char* name, const DcTracker& t, int voice, const std::string& where);
    void scanChorus(const Chorus& c, bool withDelayLines, const std::string& where);
    void report(const char* name, const char* member, int voice, int element, double value, const std::string& where);

    uint64_t finds_ = 0;
    uint64_t checked_ = 0;
    std::string first_;
};
