/*
 * Decodes one fixed-size system exclusive tone dump into parameter indices, normalised values and
 * a name. decodeSysexTone checks the three header bytes, then walks the 36 tone bytes in step with
 * SysexParamTable, whose rows are looked up once by key. It then maps the name bytes through
 * sysexNameCharacter. readSysexFile only fetches the raw bytes, and the caller passes them on to
 * the decoder.
 */
#include "patch/SysexTone.h"

#include "platform/FileAccess.h"

namespace {

// The order follows the tone bytes in the dump: key i names the row for byte kSysexParamsAt + i,
// so reordering the keys shifts every decoded value onto the wrong row.
constexpr std::array<const char*, kSysexToneParams> kToneKeys = {
    "dcoenvmode", "vcfenvmode",   "vcaenv",        "dcopulse",      "dcosaw",  "dcosub",    "dcorange",
    "dcosublevel", "dconoiselevel", "vcfhpf",      "chorusenabled", "dcolfo",  "dcoenvdepth", "dcoafterdepth",
    "dcopwm",     "dcopwmrate",   "vcffreq",       "vcfreso",       "vcflfo",  "vcfenv",    "vcfkeyfollow",
    "vcfafterdepth", "vcalevel",  "vcaafterdepth", "lforate",       "lfodelay", "envt1",    "envl1",
    "envt2",      "envl2",        "envt3",         "envl3",         "envt4",   "envkeyfollow", "chorusrate",
    "benderrange",
};

constexpr uint8_t kStartOfExclusive = 0xF0;
constexpr uint8_t kRolandId = 0x41;
constexpr uint8_t kAllParametersDump = 0x35;

}  // namespace

const std::array<const ParamInfo*, kSysexToneParams>& SysexParamTable() noexcept {
    // Built on the first call only; a function-local static is initialised once, even with
    // concurrent callers.
    static const std::array<const ParamInfo*, kSysexToneParams> table = [] {
        std::array<const ParamInfo*, kSysexToneParams> rows{};
        for (size_t i = 0; i < kToneKeys.size(); ++i) rows[i] = rowForKey(kToneKeys[i]);
        return rows;
    }();
    return table;
}

char sysexNameCharacter(uint8_t code) noexcept {
    // Example: code 27 gives 'b' and code 55 gives '3'.
    if (code <= 25) return static_cast<char>('A' + code);
    if (code <= 51) return static_cast<char>('a' + (code - 26));
    if (code <= 61) return static_cast<char>('0' + (code - 52));
    if (code == 62) return ' ';
    if (code == 63) return '-';
    return static_cast<char>(code);
}

bool decodeSysexTone(std::span<const uint8_t> bytes, SysexTone& tone) noexcept {
    if (bytes.size() < kSysexToneBytes) return false;
    if (bytes[0] != kStartOfExclusive || bytes[1] != kRolandId || bytes[2] != kAllParametersDump) return false;

    const auto& table = SysexParamTable();
    for (size_t i = 0; i < kSysexToneParams; ++i) {
        const ParamInfo& row = *table[i];
        tone.indices[i] = row.index;
        // Example: a tone byte of 64 on a row whose maximum is 127 gives about 0.504; a byte above
        // the maximum gives more than 1.
        tone.values[i] = static_cast<float>(bytes[kSysexParamsAt + i]) / static_cast<float>(row.maxValue);
    }
    for (size_t i = 0; i < kSysexNameLength; ++i) tone.name[i] = sysexNameCharacter(bytes[kSysexNameAt + i]);
    tone.name[kSysexNameLength] = '\0';
    return true;
}

bool readSysexFile(const char* path, std::array<uint8_t, kSysexToneBytes>& bytes, size_t& length) {
    return readFilePrefix(path, bytes, length);
}
