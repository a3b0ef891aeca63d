// Parsing of the --notes list; see NoteList.h.
#include "NoteList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "host/MidiEvent.h"
#include "RenderOptions.h"

namespace {

// Strips only space characters from both ends, so a tab or other whitespace stays in the field and
// makes its parse fail.
std::string_view trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Parses one whole field as an int or a double. It is false when the trimmed text is empty or any
// character is left over, so "60x" or "1.5s" are rejected rather than read as 60 or 1.5.
template <typename T>
bool parseField(std::string_view text, T& out) {
    text = trim(text);
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

}  // namespace

bool parseNoteList(std::string_view list, std::vector<TimedMessage>& messages, double& endSeconds,
                   std::string& error) {
    messages.clear();
    endSeconds = 0.0;
    size_t start = 0;
    // Each pass takes one comma-separated item. The `<=` gives the text after the last comma its
    // own pass, so an empty list or a trailing comma yields an empty item, which fails as
    // malformed.
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view item = list.substr(start, comma - start);
        start = comma + 1;

        std::string_view fields[4];
        size_t count = 0;
        size_t fieldStart = 0;
        // Splits the item on colons into at most four fields; text after a fourth colon stops the
        // loop with `fieldStart` still inside the item.
        while (count < 4) {
            const size_t colon = std::min(item.find(':', fieldStart), item.size());
            fields[count++] = item.substr(fieldStart, colon - fieldStart);
            fieldStart = colon + 1;
            if (colon == item.size()) break;
        }
        int key = 0;
        int velocity = 0;
        double startSeconds = 0.0;
        double durationSeconds = 0.0;
        const std::string quoted = "\"" + std::string(trim(item)) + "\"";
        // `fieldStart <= item.size()` means text followed the fourth field, so "60:100:0:1:2"
        // fails. After a complete four-field item, fieldStart is one past the end.
        if (count != 4 || fieldStart <= item.size() || !parseField(fields[0], key) ||
            !parseField(fields[1], velocity) || !parseField(fields[2], startSeconds) ||
            !parseField(fields[3], durationSeconds)) {
            error = "--notes: " + quoted + " is not key:velocity:start:duration";
            return false;
        }
        if (key < 0 || key > 127) {
            error = "--notes: " + quoted + ": the key must be 0..127";
            return false;
        }
        if (velocity < 1 || velocity > 127) {
            error = "--notes: " + quoted + ": the velocity must be 1..127";
            return false;
        }
        if (!std::isfinite(startSeconds) || startSeconds < 0.0 || startSeconds > kMaxLengthSeconds) {
            error = "--notes: " + quoted + ": the start must be 0..86400 seconds";
            return false;
        }
        if (!std::isfinite(durationSeconds) || durationSeconds <= 0.0 || durationSeconds > kMaxLengthSeconds) {
            error = "--notes: " + quoted + ": the duration must be above 0 and at most 86400 seconds";
            return false;
        }
        // Each item becomes a note-on at its start and a note-off at start plus duration;
        // "64:100:0.5:1" gives messages at 0.5 s and 1.5 s.
        messages.push_back(TimedMessage{startSeconds, noteOnBytes(0, key, velocity)});
        messages.push_back(TimedMessage{startSeconds + durationSeconds, noteOffBytes(0, key)});
        // For "60:100:0:1,64:100:0.5:1" this ends at 1.5 s, the later of 1 and 1.5.
        endSeconds = std::max(endSeconds, startSeconds + durationSeconds);
    }
    // Orders messages by time, and at equal times puts a status with upper nibble 0x80 first.
    // Being stable, it keeps item order for all other ties.
    std::stable_sort(messages.begin(), messages.end(), [](const TimedMessage& a, const TimedMessage& b) {
        const bool aOff = (a.bytes[0] & 0xF0) == 0x80;
        const bool bOff = (b.bytes[0] & 0xF0) == 0x80;
        return a.seconds < b.seconds || (a.seconds == b.seconds && aOff && !bOff);
    });
    return true;
}
