// A font by family name and pixel size, resolved through fontconfig when drawn.
#pragma once

#include <string>

#include "ui/CPoint.h"

struct CFontDesc {
    std::string name = "Arial";
    CCoord size = 12;

    bool operator==(const CFontDesc&) const = default;
};
