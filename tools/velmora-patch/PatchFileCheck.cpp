// Patch file warnings; see PatchFileCheck.h.
#include "PatchFileCheck.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

#include "params/ParamTable.h"

namespace {

// The chord slots are the indices from chordcount up to chordnote0 + 5, inclusive.
bool isChordSlot(int32_t index) { return index >= param::chordcount && index <= param::chordnote0 + 5; }

// The text token after the '>' that closes the element starting at `from`.
std::string_view valueToken(std::string_view text, size_t from) {
    // Takes the first token after the element's closing '>', skipping leading whitespace. The
    // token ends at whitespace or '<'. For example, `property="x">  64 </Value>` gives "64". With
    // no '>' left, the token is empty.
    size_t start = text.find('>', from);
    if (start == std::string_view::npos) return {};
    ++start;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    size_t end = start;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '<') ++end;
    return text.substr(start, end - start);
}

std::string rangeWarning(const ParamInfo& row, std::string_view token) {
    double number = 0.0;
    const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), number);
    // from_chars must consume the whole token, so "64x" and an empty token both count as not a
    // number.
    if (ec != std::errc{} || ptr != token.data() + token.size())
        return std::string(row.key) + ": \"" + std::string(token) + "\" is not a number (the plug-in reads 0)";
    // Chord slots hold count x 6 and offset x 127; their range is not the panel's.
    if (isChordSlot(row.index)) return {};
    // For a row with range 0..127, a token of 130 gives the warning; 127 gives none.
    if (number < row.minValue || number > row.maxValue) {
        char text[160];
        std::snprintf(text, sizeof text, "%s: %s is outside %d..%d (the plug-in uses it as it is)", row.key,
                      std::string(token).c_str(), row.minValue, row.maxValue);
        return text;
    }
    return {};
}

}  // namespace

// Finds keys by searching the text for property=" rather than parsing XML. Each key runs up to the
// next double quote.
std::vector<std::string> checkPatchText(std::string_view text) {
    std::vector<std::string> warnings;
    std::array<bool, param::kNumParams> present{};
    constexpr std::string_view kProperty = "property=\"";
    for (size_t at = text.find(kProperty); at != std::string_view::npos; at = text.find(kProperty, at)) {
        at += kProperty.size();
        const size_t close = text.find('"', at);
        // A key whose quote never closes ends the scan.
        if (close == std::string_view::npos) break;
        const std::string_view key = text.substr(at, close - at);
        const ParamInfo* row = rowForKey(key);
        if (row == nullptr) {
            // `at` is already past the opening quote, so the next search starts after this key.
            warnings.push_back("unknown key \"" + std::string(key) + "\" is ignored");
            continue;
        }
        // A key given twice sets the same flag, and each of its values is range-checked.
        present[static_cast<size_t>(row->index)] = true;
        const std::string warning = rangeWarning(*row, valueToken(text, close));
        if (!warning.empty()) warnings.push_back(warning);
    }
    std::string missing;
    for (const ParamInfo& row : ParamTable) {
        // Alias-only rows are skipped. Several rows can share an index, so the slot is marked
        // after its first row is listed, and each missing slot is named once.
        if ((row.flags & kParamFileSectionMask) == kParamAliasOnly || present[static_cast<size_t>(row.index)]) continue;
        present[static_cast<size_t>(row.index)] = true;  // one mention per slot
        missing += (missing.empty() ? "" : ", ") + std::string(row.key);
    }
    if (!missing.empty()) warnings.push_back("not in the file, so at their defaults: " + missing);
    return warnings;
}
