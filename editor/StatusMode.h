// The states of the one-line display: what the next status pass shows. The editor keeps the
// state across closing and opening its window, so a running message continues.
#pragma once

#include <cstdint>

enum StatusMode : int32_t {
    kStatusNormal = 0,          // patch name and the last touched parameter
    kStatusBlinking = 1,        // a message blinking for a number of passes
    kStatusVersionStart = 10,   // the version text starts at the next pass
    kStatusVersionShowing = 11,
    kStatusVersionEnding = 12,
    kStatusHold = 100,          // the last text stays for a number of passes
};
