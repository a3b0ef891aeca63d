/*
 * Turns a slot and its normalised value into the texts the host shows. Both functions find the
 * slot's row with lastRowForIndex and write nothing when there is no row or no buffer. The display
 * text then tries "On"/"Off" first, then the slot's word list, and last the panel number from
 * toPanelFloor.
 */
#include "params/ParamTexts.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>

#include "params/ParamTable.h"

namespace {

constexpr const char* kDcoEnvModeTexts[] = {"Env", "-Env", "Dyn.Env", "-Dyn.Env"};
constexpr const char* kVcfEnvModeTexts[] = {"Env", "-Env", "Dyn.Env", "Dyn"};
constexpr const char* kVcaEnvModeTexts[] = {"Env", "Gate", "Dyn.Env", "Dyn.Gate"};
constexpr const char* kPulseTexts[] = {"0", "1", "2", "3(PWM)"};
constexpr const char* kSawTexts[] = {"0", "1", "2", "3(PWM)", "4", "5"};
constexpr const char* kSubTexts[] = {"0", "1", "2", "3", "4", "5"};

// An empty span means the slot has no word list, so it shows its panel number instead.
std::span<const char* const> textListFor(int32_t index) noexcept {
    switch (index) {
        case param::dcoenvmode: return kDcoEnvModeTexts;
        case param::vcfenvmode: return kVcfEnvModeTexts;
        case param::vcaenv: return kVcaEnvModeTexts;
        case param::dcopulse: return kPulseTexts;
        case param::dcosaw: return kSawTexts;
        case param::dcosub: return kSubTexts;
        default: return {};
    }
}

bool isOnOff(int32_t index) noexcept {
    switch (index) {
        case param::chorusenabled:
        case param::portamode:
        case param::monopoly:
        case param::chordmemory:
        case param::chordmode:
            return true;
        default:
            return false;
    }
}

// List position: v × (n − 1) in double precision, truncated toward zero, then kept inside the
// list; NaN and negative values give the first entry, values above 1 the last.
size_t listPosition(float value, size_t entries) noexcept {
    // Example: the saw list has 6 entries, so 0.7 gives 0.7 × 5 ≈ 3.5, which truncates to 3 and
    // shows "3(PWM)"; 1.0 gives exactly 5, the last entry. Callers pass only non-empty lists.
    const double position = std::trunc(static_cast<double>(value) * static_cast<double>(entries - 1));
    // The test is written as a negated comparison so that NaN, for which every comparison is
    // false, also lands on the first entry.
    if (!(position > 0.0)) return 0;
    if (position >= static_cast<double>(entries - 1)) return entries - 1;
    return static_cast<size_t>(position);
}

// Panel numbers of damaged values are held to eight characters, the host's nominal limit.
int32_t limitToEightCharacters(int32_t number) noexcept {
    // 99999999 has eight digits and -9999999 is eight characters with its sign, so either fits
    // kParamDisplayCapacity together with the terminating zero.
    if (number > 99999999) return 99999999;
    if (number < -9999999) return -9999999;
    return number;
}

}  // namespace

void writeParameterName(int32_t index, char* text) noexcept {
    const ParamInfo* row = lastRowForIndex(index);
    if (row == nullptr || text == nullptr) return;
    std::strcpy(text, row->name);
}

void writeParameterDisplay(int32_t index, float value, char* text) noexcept {
    const ParamInfo* row = lastRowForIndex(index);
    if (row == nullptr || text == nullptr) return;

    if (isOnOff(index)) {
        // Any value above zero shows On; zero, negatives and NaN show Off.
        std::strcpy(text, value > 0.0f ? "On" : "Off");
        return;
    }
    const std::span<const char* const> list = textListFor(index);
    if (!list.empty()) {
        std::strcpy(text, list[listPosition(value, list.size())]);
        return;
    }
    std::snprintf(text, kParamDisplayCapacity, "%d", limitToEightCharacters(toPanelFloor(*row, value)));
}
