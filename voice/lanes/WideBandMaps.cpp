// Widening of the band maps; see WideBandMaps.h.
#include "voice/lanes/WideBandMaps.h"

#include <memory>

#include "voice/tables/WaveTableLookup.h"
#include "voice/tables/WaveTables.h"

const WideBandMaps& wideBandMaps() {
    // The three arrays of 22050 int32 entries, about 265 KB, are built once on the heap and live
    // for the whole process.
    static const std::unique_ptr<const WideBandMaps> maps = [] {
        const WaveTables& tables = waveTables();
        auto m = std::make_unique<WideBandMaps>();
        for (int32_t i = 0; i < WideBandMaps::kEntries; ++i) {
            const auto slot = static_cast<size_t>(i);
            // Indices past the end of a byte map repeat its last entry, so all kEntries slots get
            // a band.
            m->periodSaw[slot] = tables.periodSaw.bandMap[std::min(i, tables.periodSaw.count - 1)];
            m->periodSquare[slot] = tables.periodSquare.bandMap[std::min(i, tables.periodSquare.count - 1)];
            m->frequency[slot] = bandByFrequency(tables.noteSaw, i);
        }
        return m;
    }();
    return *maps;
}
