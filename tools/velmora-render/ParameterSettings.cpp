// Resolution of --set options; see ParameterSettings.h.
#include "ParameterSettings.h"

#include <cmath>

#include "params/ParamTable.h"

namespace {

// Accepts only whole panel values inside the row's range, so "vcffreq=70.5" or a value past
// maxValue fails. An accepted value is mapped to the row's normalised value.
bool resolveVelmoraKey(const ParameterSetting& s, ResolvedSetting& out, std::string& error) {
    const ParamInfo* row = rowForKey(s.key);
    if (row == nullptr) {
        error = "--set " + s.text + ": Velmora has no parameter \"" + s.key + "\"; the keys are:\n" + velmoraKeyList();
        return false;
    }
    if (s.value != std::floor(s.value) || s.value < row->minValue || s.value > row->maxValue) {
        error = "--set " + s.text + ": " + row->key + " takes a whole panel value from " +
                std::to_string(row->minValue) + " to " + std::to_string(row->maxValue);
        return false;
    }
    out = {row->index, toNormalised(*row, static_cast<int32_t>(s.value))};
    return true;
}

}  // namespace

// Stops at the first failing setting, leaving `resolved` with the settings before it. On success
// `resolved` holds one entry per setting in command-line order.
bool resolveSettings(const std::vector<ParameterSetting>& settings, bool velmora, int32_t numParams,
                     std::vector<ResolvedSetting>& resolved, std::string& error) {
    resolved.clear();
    for (const ParameterSetting& s : settings) {
        ResolvedSetting r;
        // A key is accepted only for Velmora. Index settings go on to the checks below and keep
        // the 0..1 value they were given.
        if (!s.key.empty()) {
            if (!velmora) {
                error = "--set " + s.text + ": parameter keys are Velmora's; give this plug-in INDEX=VALUE";
                return false;
            }
            if (!resolveVelmoraKey(s, r, error)) return false;
        } else if (velmora && lastRowForIndex(s.index) == nullptr) {
            // Velmora announces 128 parameters to hosts, but only the table's rows hold values.
            error = "--set " + s.text + ": Velmora parameter " + std::to_string(s.index) +
                    " holds no value; the parameters are:\n" + velmoraKeyList();
            return false;
        } else if (s.index >= numParams) {
            error = "--set " + s.text + ": the plug-in has " + std::to_string(numParams) + " parameters";
            return false;
        } else {
            r = {s.index, static_cast<float>(s.value)};
        }
        resolved.push_back(r);
    }
    return true;
}

// Builds "key (index: min..max)" items for every row that is not alias-only, wrapped onto lines
// that each start with two spaces.
std::string velmoraKeyList() {
    std::string list;
    std::string line;
    for (const ParamInfo& row : ParamTable) {
        if ((row.flags & kParamFileSectionMask) == kParamAliasOnly) continue;
        char item[64];
        std::snprintf(item, sizeof item, "%s (%d: %d..%d)", row.key, row.index, row.minValue, row.maxValue);
        // Starts a new line when ", " plus the next item would take the line past 78 characters,
        // so with the indent each line stays within 80.
        if (!line.empty() && line.size() + 2 + std::string_view(item).size() > 78) {
            list += "  " + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : ", ") + std::string(item);
    }
    // The last line carries no trailing newline.
    return list + "  " + line;
}
