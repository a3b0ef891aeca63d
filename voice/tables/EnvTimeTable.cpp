// The envelope time table: piecewise-linear between anchor times, built once at first use.
#include "voice/tables/EnvTimeTable.h"

#include <cmath>
#include <cstddef>

namespace {

struct TimeAnchor {
    int index;
    double seconds;
};

// The measured times the curve passes through; between them it is a straight line.
constexpr TimeAnchor kAnchors[] = {
    {0, 0.0},          {16, 0.01505669},  {32, 0.03945578}, {50, 0.14129252},
    {64, 0.36972789},  {80, 1.11891156},  {90, 2.26181406}, {100, 4.43911565},
    {110, 8.87292517}, {127, 33.32564626},
};

double roundTo8Decimals(double seconds) {
    return std::round(seconds * 1e8) / 1e8;
}

std::array<double, 128> buildEnvTimes() {
    std::array<double, 128> seconds{};
    constexpr size_t kAnchorCount = sizeof(kAnchors) / sizeof(kAnchors[0]);
    for (size_t k = 0; k + 1 < kAnchorCount; ++k) {
        const TimeAnchor a = kAnchors[k];
        const TimeAnchor b = kAnchors[k + 1];
        for (int i = a.index; i <= b.index; ++i) {
            const double t = a.seconds + (b.seconds - a.seconds) * (i - a.index) / (b.index - a.index);
            seconds[static_cast<size_t>(i)] = roundTo8Decimals(t);
        }
    }
    return seconds;
}

}  // namespace

const std::array<double, 128>& envTimeTable() {
    static const std::array<double, 128> table = buildEnvTimes();
    return table;
}
