// Splits a render's event timeline into per-block offsets; see EventSchedule.h.
#include "host/EventSchedule.h"

#include <algorithm>

EventSchedule::EventSchedule(std::vector<TimedMidiEvent> events) : events_(std::move(events)) {
    // An event at frame -5 ends up at frame 0.
    for (TimedMidiEvent& e : events_) e.frame = std::max<int64_t>(e.frame, 0);
    // Events on the same frame keep their order, so a note-off given before a note-on at frame 10
    // stays first.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const TimedMidiEvent& a, const TimedMidiEvent& b) { return a.frame < b.frame; });
}

void EventSchedule::takeBlock(int64_t blockStart, int32_t frames, std::vector<MidiEvent>& out) {
    while (next_ < events_.size() && events_[next_].frame < blockStart) ++next_;
    // A negative frame count is treated as an empty block.
    const int64_t blockEnd = blockStart + std::max<int32_t>(frames, 0);
    while (next_ < events_.size() && events_[next_].frame < blockEnd) {
        const TimedMidiEvent& e = events_[next_++];
        // An event at frame 700 in a block starting at 512 gets offset 188; since next_ has moved
        // past it, a later call never hands it out again.
        out.push_back(MidiEvent{static_cast<int32_t>(e.frame - blockStart), e.bytes});
    }
}
