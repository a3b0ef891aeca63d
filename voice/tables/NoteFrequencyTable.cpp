// Note frequencies on whole dividers of a 4 MHz clock, built once at first use.
#include "voice/tables/NoteFrequencyTable.h"

#include <cmath>

namespace {

constexpr double kClockHz = 4'000'000.0;

std::array<double, 128> buildNoteFrequencies() {
    std::array<double, 128> hz{};
    for (int32_t note = 0; note < 128; ++note) {
        const double equalTemperedHz = 440.0 * std::pow(2.0, (note - 69) / 12.0);
        // A divided clock can only play kClockHz / whole number.
        const double divider = std::round(kClockHz / equalTemperedHz);
        hz[static_cast<size_t>(note)] = kClockHz / divider;
    }
    return hz;
}

}  // namespace

const std::array<double, 128>& noteFrequencyTable() {
    static const std::array<double, 128> table = buildNoteFrequencies();
    return table;
}

double noteFrequency(int32_t note) noexcept {
    // Notes outside 0..127 never come from the engine; 440 Hz is a harmless answer.
    if (note < 0 || note > 127) return 440.0;
    return noteFrequencyTable()[static_cast<size_t>(note)];
}
