// A render's MIDI events on a frame timeline, handed out block by block with offsets inside
// each block. Used by the render tool and the tests, on the thread that drives the plug-in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/MidiEvent.h"

class EventSchedule {
public:
    EventSchedule() = default;
    // Events are ordered by frame; events on the same frame keep the order given. Events at
    // negative frames are moved to frame 0.
    explicit EventSchedule(std::vector<TimedMidiEvent> events);

    // Appends to `out` the events with frames in [blockStart, blockStart + frames), as
    // offsets from blockStart, in time order. Blocks must be asked for in ascending order
    // without gaps: events before blockStart that were never asked for are skipped.
    void takeBlock(int64_t blockStart, int32_t frames, std::vector<MidiEvent>& out);

    // Starts handing out from the first event again.
    void rewind() noexcept { next_ = 0; }

    const std::vector<TimedMidiEvent>& events() const noexcept { return events_; }
    bool empty() const noexcept { return events_.empty(); }
    // Frame of the last event, or 0 when there is none.
    int64_t lastFrame() const noexcept { return events_.empty() ? 0 : events_.back().frame; }

private:
    std::vector<TimedMidiEvent> events_;
    size_t next_ = 0;
};
