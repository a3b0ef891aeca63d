#include "patch/PatchReader.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string_view>
#include <vector>

#include "platform/FileAccess.h"
#include "params/ParamTable.h"

namespace {

// The white space of the C locale, which is what separates tokens.
bool isBlank(uint8_t c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Hands out one token at a time, each cut to kMaxTokenLength characters and to its first zero
// byte (the text a zero-terminated buffer would show).
class TokenScanner {
public:
    explicit TokenScanner(std::span<const uint8_t> bytes) noexcept : text(bytes) {}

    // False at the end of the text.
    bool next(std::string_view& token) noexcept {
        while (at < text.size() && isBlank(text[at])) ++at;
        if (at == text.size()) return false;
        const size_t start = at;
        while (at < text.size() && !isBlank(text[at])) ++at;
        size_t length = std::min(at - start, kMaxTokenLength);
        token = std::string_view(reinterpret_cast<const char*>(text.data()) + start, length);
        const size_t zero = token.find('\0');
        if (zero != std::string_view::npos) token = token.substr(0, zero);
        return true;
    }

private:
    std::span<const uint8_t> text;
    size_t at = 0;
};

// Decimal text read as a real number, as the C library reads it in the "C" locale whatever
// locale the host has set; text that is no number gives 0. So does text that the library
// reads as no finite single-precision number ("nan", "inf", "1e999", "0x1p+200", a long run of
// digits): nothing that is not a finite number enters the plug-in.
float numberOf(std::string_view token) noexcept {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char buffer[kMaxTokenLength + 1];
    const size_t length = std::min(token.size(), kMaxTokenLength);
    std::copy_n(token.data(), length, buffer);
    buffer[length] = '\0';
    const double number = cLocale != static_cast<locale_t>(nullptr) ? strtod_l(buffer, nullptr, cLocale)
                                                                    : std::strtod(buffer, nullptr);
    const float single = static_cast<float>(number);
    return std::isfinite(single) ? single : 0.0f;
}

// The key starts one character after "property=" (that character, normally the opening quote,
// is skipped whatever it is) and runs to the next double quote or the token's end.
std::string_view keyOf(std::string_view token, size_t propertyAt) noexcept {
    constexpr size_t kKeyOffset = std::string_view("property=").size() + 1;
    const size_t start = propertyAt + kKeyOffset;
    if (start >= token.size()) return {};
    std::string_view key = token.substr(start);
    const size_t quote = key.find('"');
    if (quote != std::string_view::npos) key = key.substr(0, quote);
    return key.substr(0, std::min(key.size(), static_cast<size_t>(kMaxKeyLength)));
}

}  // namespace

bool readPatchText(std::span<const uint8_t> text, PatchValues& values) {
    TokenScanner scanner(text);
    bool foundAny = false;
    std::string_view token;
    while (scanner.next(token)) {
        if (token != "<Value") continue;
        if (!scanner.next(token)) break;
        const size_t propertyAt = token.find("property=");
        if (propertyAt == std::string_view::npos) continue;
        const std::string_view key = keyOf(token, propertyAt);

        // In a written file the two skipped tokens are type="number" and ">".
        std::string_view numberToken;
        if (!scanner.next(numberToken) || !scanner.next(numberToken) || !scanner.next(numberToken)) {
            // The file ends before the number: the element carries no value.
            break;
        }
        const float number = numberOf(numberToken);
        std::string_view closing;
        (void)scanner.next(closing);  // normally "</Value>"

        if (const ParamInfo* row = rowForKey(key)) {
            values[static_cast<size_t>(row->index)] = number / static_cast<float>(row->maxValue);
        }
        foundAny = true;
    }
    return foundAny;
}

PatchFileLoad loadPatchFile(const char* path, PatchValues& values) {
    std::vector<uint8_t> bytes;
    if (readWholeFile(path, kMaxPatchFileBytes, bytes) != FileReadStatus::ok) return PatchFileLoad::cannotOpen;
    return readPatchText(bytes, values) ? PatchFileLoad::loaded : PatchFileLoad::noValues;
}
