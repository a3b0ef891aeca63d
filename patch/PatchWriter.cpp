/*
 * Builds a patch file's text in memory and saves it. writePatchText writes the fixed header, then
 * two sections from writeSection, then the closing tag. writeSection walks ParamTable in order and
 * takes only rows whose section bits match, so alias rows, section 2, appear in neither section.
 * Each value becomes three lines: the opening element, the number alone, and the closing element,
 * which is the token layout the reader steps through.
 */
#include "patch/PatchWriter.h"

#include <charconv>
#include <cstdint>
#include <span>

#include "platform/FileAccess.h"
#include "params/ParamTable.h"

namespace {

constexpr const char* kLineEnd = "\r\n";

// Free text that nothing reads; they name the two property sets.
constexpr const char* kCustomProductId = "com.orlenwick.velmora.synth";
constexpr const char* kVstProductId = "com.orlenwick.velmora.plugin";

void line(std::string& out, int indent, std::string_view text) {
    out.append(static_cast<size_t>(indent), ' ');
    out.append(text);
    out.append(kLineEnd);
}

// "%d" of the panel value truncated toward zero, or "%f" (six decimals) for the real row.
// Formatted without the C locale's help, so a host's numeric locale cannot put a comma in.
std::string numberText(const ParamInfo& row, float value) {
    char buffer[64];
    std::to_chars_result result;
    if ((row.flags & kParamFileReal) != 0) {
        // The real row is written as min + v × (max − min), rounded to float first: with min 0,
        // max 10 and v 0.25 the line reads "2.500000".
        const float x = static_cast<float>(static_cast<double>(value) * (row.maxValue - row.minValue) + row.minValue);
        result = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(x), std::chars_format::fixed, 6);
    } else {
        result = std::to_chars(buffer, buffer + sizeof(buffer), toPanelTruncate(row, value));
    }
    // to_chars writes no terminator; result.ptr marks where the text ends.
    return std::string(buffer, result.ptr);
}

void writeSection(std::string& out, const PatchValues& values, int32_t section, const char* productId,
                  const char* deviceVersion, const char* objectName) {
    line(out, 4, std::string("<Properties deviceProductID=\"") + productId + "\"  deviceVersion=\"" + deviceVersion +
                     "\" >");
    line(out, 8, std::string("<Object name=\"") + objectName + "\" >");
    for (const ParamInfo& row : ParamTable) {
        // Masking drops the real-format bit, so a real row still lands in its section.
        if ((row.flags & kParamFileSectionMask) != section) continue;
        line(out, 12, std::string("<Value property=\"") + row.key + "\"  type=\"number\" >");
        line(out, 16, numberText(row, values[static_cast<size_t>(row.index)]));
        line(out, 12, "</Value>");
    }
    line(out, 7, "</Object>");
    line(out, 4, "</Properties>");
}

}  // namespace

std::string writePatchText(const PatchValues& values) {
    std::string out;
    // This only sets the starting capacity; the text grows past it when needed.
    out.reserve(8192);
    line(out, 0, "<?xml version=\"1.0\"?>");
    line(out, 0, "<DaridozUrara version=\"1.0\" >");
    line(out, 4, "<DeviceNameInEnglish>");
    line(out, 8, "Velmora Polyphonic Synthesizer");
    line(out, 4, "</DeviceNameInEnglish>");
    writeSection(out, values, kParamFileCustom, kCustomProductId, "1.0f4", "custom_properties");
    writeSection(out, values, kParamFileVst, kVstProductId, "1.0d2", "vst_properties");
    line(out, 0, "</DaridozUrara>");
    return out;
}

bool savePatchFile(const char* path, const PatchValues& values) {
    const std::string text = writePatchText(values);
    const auto bytes = std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return replaceFileContents(path, bytes);
}
