/*
 * Asks fontconfig whether requests for regular and bold Liberation Sans really resolve to that
 * family, running each through the same substitution a normal lookup uses, and reports on stderr
 * when either does not.
 */
#include "FontCheck.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>

namespace artwork {
namespace {

bool resolvesToLiberationSans(const char* pattern) {
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (wanted == nullptr) return false;
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, wanted, &result);
    bool found = false;
    FcChar8* family = nullptr;
    // Matching falls back to other families, so only the family name of the result tells whether
    // the wanted font was found.
    if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
        found = std::strcmp(reinterpret_cast<const char*>(family), "Liberation Sans") == 0;
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(wanted);
    return found;
}

} // namespace

bool panelFontInstalled() {
    if (resolvesToLiberationSans("Liberation Sans:weight=regular") &&
        resolvesToLiberationSans("Liberation Sans:weight=bold")) {
        return true;
    }
    std::fprintf(stderr, "the font Liberation Sans is not installed (Debian: fonts-liberation)\n");
    return false;
}

} // namespace artwork
