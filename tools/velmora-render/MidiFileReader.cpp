// Standard MIDI File reading; see MidiFileReader.h.
#include "MidiFileReader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Where a fault sits, for messages: byte offsets count from the start of the file.
std::string at(size_t offset, size_t track) {
    // Tracks are numbered from 1, as parseMidiFile counts them; at(120, 2) gives "track 2, byte
    // 120: ".
    return "track " + std::to_string(track) + ", byte " + std::to_string(offset) + ": ";
}

// Big-endian numbers and variable-length quantities, never past the end of `bytes`.
class ByteReader {
public:
    // fileOffset is where bytes begins within the whole file, so a reader over one track chunk
    // still reports positions counted from the file's start.
    ByteReader(std::span<const uint8_t> bytes, size_t fileOffset) : bytes_(bytes), fileOffset_(fileOffset) {}

    size_t remaining() const noexcept { return bytes_.size() - position_; }
    size_t fileOffset() const noexcept { return fileOffset_ + position_; }

    bool byte(uint8_t& out) noexcept {
        if (remaining() < 1) return false;
        out = bytes_[position_++];
        return true;
    }
    // Reads count bytes most significant first: 00 00 01 E0 gives 480. When fewer than count bytes
    // remain, nothing is consumed and out is left untouched.
    bool bigEndian(size_t count, uint32_t& out) noexcept {
        if (remaining() < count) return false;
        out = 0;
        for (size_t i = 0; i < count; ++i) out = out << 8 | bytes_[position_++];
        return true;
    }
    // Every call in this file first checks that count is at most remaining(); the span returned
    // points into the caller's bytes.
    std::span<const uint8_t> take(size_t count) noexcept {
        const std::span<const uint8_t> part = bytes_.subspan(position_, count);
        position_ += count;
        return part;
    }

    enum class Quantity { ok, cutOff, tooLong };
    // At most four bytes of seven bits each, the last one with its top bit clear.
    Quantity variableLength(uint32_t& out) noexcept {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b = 0;
            if (!byte(b)) return Quantity::cutOff;
            out = out << 7 | (b & 0x7Fu);
            if ((b & 0x80) == 0) return Quantity::ok;
        }
        return Quantity::tooLong;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t fileOffset_;
    size_t position_ = 0;
};

// bytes holds the status and up to two data bytes; a message with one data byte leaves the third
// at 0.
struct FileEvent {
    uint64_t tick = 0;
    std::array<uint8_t, 3> bytes = {};
};

struct TempoChange {
    uint64_t tick = 0;
    // 500000 microseconds per quarter note is 120 BPM.
    uint32_t microsecondsPerQuarter = 500000;
};

struct TrackContents {
    std::vector<FileEvent> events;
    std::vector<TempoChange> tempos;
    uint64_t endTick = 0;
    // Counts meta and system exclusive events, tempo and end-of-track events included.
    size_t skipped = 0;
    bool endOfTrackSeen = false;
};

// Data bytes after a channel status: program change and channel pressure have one, the
// others two.
size_t channelDataBytes(uint8_t status) noexcept {
    // The low four bits are the channel and are masked off: 0xC3 gives 1, 0x93 gives 2.
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

bool readQuantity(ByteReader& in, size_t track, const char* what, uint32_t& out, std::string& error) {
    // Taken before reading, so the message points at the quantity's first byte, not where reading
    // stopped.
    const size_t offset = in.fileOffset();
    switch (in.variableLength(out)) {
        case ByteReader::Quantity::ok:
            return true;
        case ByteReader::Quantity::cutOff:
            error = at(offset, track) + what + " is cut off by the end of the track";
            return false;
        case ByteReader::Quantity::tooLong:
            error = at(offset, track) + what + " is longer than four bytes";
            return false;
    }
    // Not reached for the three enum values; it gives the function a return on every path.
    return false;
}

// Meta and system exclusive events: a length, then that many bytes, which must lie in the track.
bool skipCounted(ByteReader& in, size_t track, const char* what, std::span<const uint8_t>& data,
                 std::string& error) {
    const size_t offset = in.fileOffset();
    uint32_t length = 0;
    if (!readQuantity(in, track, "an event length", length, error)) return false;
    // Compared with what is left of this track chunk, not of the file, so an event can never reach
    // into the next chunk.
    if (length > in.remaining()) {
        error = at(offset, track) + "a " + what + " of " + std::to_string(length) + " bytes runs past the end of the track";
        return false;
    }
    data = in.take(length);
    return true;
}

// in is a reader over this chunk's bytes only, taken by value; tick adds up the delta times into
// an absolute time from the track's start.
bool parseTrack(ByteReader in, size_t track, TrackContents& out, std::string& error) {
    uint64_t tick = 0;
    uint8_t runningStatus = 0;
    while (in.remaining() > 0) {
        uint32_t delta = 0;
        if (!readQuantity(in, track, "a delta time", delta, error)) return false;
        tick += delta;
        const size_t offset = in.fileOffset();
        uint8_t first = 0;
        if (!in.byte(first)) {
            error = at(offset, track) + "the track ends after a delta time, without its event";
            return false;
        }

        // A meta event is 0xFF, a type byte, then a length-counted body; only tempo and end of
        // track are looked into.
        if (first == 0xFF) {
            uint8_t type = 0;
            std::span<const uint8_t> data;
            if (!in.byte(type)) {
                error = at(offset, track) + "a meta event is cut off by the end of the track";
                return false;
            }
            if (!skipCounted(in, track, "meta event", data, error)) return false;
            ++out.skipped;
            if (type == 0x51) {
                if (data.size() != 3) {
                    error = at(offset, track) + "a tempo event holds " + std::to_string(data.size()) + " bytes, not 3";
                    return false;
                }
                // Three bytes, most significant first: 07 A1 20 gives 500000 microseconds per
                // quarter note, 120 BPM.
                const uint32_t tempo = static_cast<uint32_t>(data[0]) << 16 | data[1] << 8 | data[2];
                // A tempo of 0 would put every later tick at the same moment, so it is refused.
                if (tempo == 0) {
                    error = at(offset, track) + "a tempo of 0 microseconds per quarter note";
                    return false;
                }
                out.tempos.push_back({tick, tempo});
            } else if (type == 0x2F) {
                out.endOfTrackSeen = true;
                // Leaves the loop with tick at the end-of-track event, which becomes endTick.
                break;  // bytes after the end of track are not events
            }
            // After a meta event running status is gone, so a following data byte without its own
            // status is reported as an error.
            runningStatus = 0;
            continue;
        }
        // 0xF0 starts a system exclusive message and 0xF7 carries a continuation of one; both have
        // a length and are stepped over.
        if (first == 0xF0 || first == 0xF7) {
            std::span<const uint8_t> data;
            if (!skipCounted(in, track, "system exclusive event", data, error)) return false;
            ++out.skipped;
            runningStatus = 0;
            continue;
        }
        // Only 0xF1 to 0xFE can reach here, since 0xF0, 0xF7 and 0xFF were handled above.
        if (first > 0xF0) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", first);
            error = at(offset, track) + "status byte " + hex + " has no meaning in a MIDI file";
            return false;
        }

        FileEvent event;
        event.tick = tick;
        size_t dataIndex = 1;
        // A status byte starts a message and becomes the running status; any other byte is the
        // first data byte of a message that repeats the last status.
        if (first & 0x80) {
            runningStatus = first;
        } else {
            if (runningStatus == 0) {
                error = at(offset, track) + "a data byte with no status byte before it";
                return false;
            }
            event.bytes[1] = first;  // running status: this was the first data byte
            dataIndex = 2;
        }
        event.bytes[0] = runningStatus;
        // dataEnd is 2 or 3, the index just past the message's last data byte.
        const size_t dataEnd = 1 + channelDataBytes(runningStatus);
        for (; dataIndex < dataEnd; ++dataIndex) {
            uint8_t b = 0;
            if (!in.byte(b)) {
                error = at(offset, track) + "a channel message is cut off by the end of the track";
                return false;
            }
            // A byte with its top bit set where data is expected starts something else, so the
            // message is incomplete.
            if (b & 0x80) {
                error = at(offset, track) + "a channel message is cut short by another status byte";
                return false;
            }
            event.bytes[dataIndex] = b;
        }
        out.events.push_back(event);
    }
    // Also reached when the bytes run out with no end-of-track event; endTick is then the tick of
    // the last event.
    out.endTick = tick;
    return true;
}

// Seconds at a tick: tempo segments in musical time, or a fixed rate in SMPTE time.
class TempoMap {
public:
    // The division's top bit selects SMPTE time; otherwise the division is ticks per quarter note.
    TempoMap(uint16_t division, std::vector<TempoChange> changes) {
        if (division & 0x8000) {
            // SMPTE: the high byte is minus the frames per second (-29 for 29.97 drop frame),
            // the low byte the ticks per frame.
            const int framesPerSecond = -static_cast<int8_t>(division >> 8);
            const double fps = framesPerSecond == 29 ? 30000.0 / 1001.0 : framesPerSecond;
            // SMPTE time ignores tempo events; segments_ stays empty, which is how seconds() tells
            // the two kinds of time apart.
            smpteSecondsPerTick_ = 1.0 / (fps * static_cast<double>(division & 0xFF));
            return;
        }
        const double ticksPerQuarter = division;
        // Tempos arrive in track order; the stable sort keeps that order at equal ticks, so the
        // later track's change is the one kept below.
        std::stable_sort(changes.begin(), changes.end(),
                         [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
        // At 480 ticks per quarter note, this first segment has 0.5 / 480 s per tick.
        segments_.push_back({0, 0.0, 0.5 / ticksPerQuarter});  // 120 BPM until a tempo event
        for (const TempoChange& change : changes) {
            const Segment& last = segments_.back();
            const double secondsPerTick = change.microsecondsPerQuarter / 1e6 / ticksPerQuarter;
            // A change at the same tick as the last segment replaces that segment's rate, so a
            // tempo at tick 0 overrides the 120 BPM default instead of adding a segment of zero
            // length.
            if (change.tick == last.tick) {
                segments_.back().secondsPerTick = secondsPerTick;  // the later of two at one tick wins
                continue;
            }
            // Each segment stores the seconds at its start: at 480 ticks per quarter note, 60 BPM
            // set at tick 960 starts a segment at 960 × 0.5 / 480 = 1.0 s with 1/480 s per tick.
            segments_.push_back({change.tick, last.seconds + static_cast<double>(change.tick - last.tick) *
                                                                 last.secondsPerTick,
                                 secondsPerTick});
        }
    }

    double seconds(uint64_t tick) const {
        if (segments_.empty()) return static_cast<double>(tick) * smpteSecondsPerTick_;
        // upper_bound finds the first segment starting after tick; the one before it holds tick,
        // and since the first segment starts at 0, after - 1 never precedes begin. In the example
        // above, tick 1440 gives 1.0 + 480 / 480 = 2.0 s.
        const auto after = std::upper_bound(segments_.begin(), segments_.end(), tick,
                                            [](uint64_t t, const Segment& s) { return t < s.tick; });
        const Segment& s = *(after - 1);
        return s.seconds + static_cast<double>(tick - s.tick) * s.secondsPerTick;
    }

private:
    struct Segment {
        uint64_t tick;
        double seconds;
        double secondsPerTick;
    };
    std::vector<Segment> segments_;
    double smpteSecondsPerTick_ = 0.0;
};

struct Header {
    uint16_t format = 0;
    uint16_t tracks = 0;
    uint16_t division = 0;
};

bool parseHeader(ByteReader& in, Header& header, std::string& error) {
    if (in.remaining() < 4 || std::memcmp(in.take(4).data(), "MThd", 4) != 0) {
        error = "MThd signature not found at its start";
        return false;
    }
    uint32_t length = 0;
    uint32_t format = 0;
    uint32_t tracks = 0;
    uint32_t division = 0;
    // The header must hold at least the three 16-bit fields and lie within the file.
    if (!in.bigEndian(4, length) || length < 6 || length > in.remaining()) {
        error = "the file header is cut short or has a bad length";
        return false;
    }
    // These three reads always succeed, since length is at least 6 and at most what remains.
    in.bigEndian(2, format);
    in.bigEndian(2, tracks);
    in.bigEndian(2, division);
    // Header bytes beyond the six known ones are stepped over.
    in.take(length - 6);  // later header fields of a newer format
    if (format > 1) {
        error = "format " + std::to_string(format) + " files are not supported, only formats 0 and 1";
        return false;
    }
    if (tracks == 0) {
        error = "the file declares no tracks";
        return false;
    }
    // Zero ticks per quarter note or zero ticks per frame would give no time scale at all.
    if ((division & 0x7FFF) == 0 || ((division & 0x8000) && (division & 0xFF) == 0)) {
        error = "the time division " + std::to_string(division) + " is not usable";
        return false;
    }
    if (division & 0x8000) {
        // The same decoding TempoMap uses, checked here so TempoMap only ever sees the four rates
        // it handles.
        const int framesPerSecond = -static_cast<int8_t>(division >> 8);
        if (framesPerSecond != 24 && framesPerSecond != 25 && framesPerSecond != 29 && framesPerSecond != 30) {
            error = "the SMPTE frame rate of the time division is not 24, 25, 29.97 or 30";
            return false;
        }
    }
    header = {static_cast<uint16_t>(format), static_cast<uint16_t>(tracks), static_cast<uint16_t>(division)};
    return true;
}

}  // namespace

bool parseMidiFile(std::span<const uint8_t> bytes, MidiFileContents& contents, std::string& error) {
    // Starts from empty, so nothing from an earlier call is carried into this one.
    contents = MidiFileContents{};
    ByteReader in(bytes, 0);
    Header header;
    if (!parseHeader(in, header, error)) return false;

    std::vector<FileEvent> events;
    std::vector<TempoChange> tempos;
    uint64_t endTick = 0;
    size_t tracksRead = 0;
    // Only MTrk chunks count towards the declared number of tracks; chunks of other kinds between
    // them do not.
    while (tracksRead < header.tracks) {
        const size_t chunkOffset = in.fileOffset();
        if (in.remaining() < 8) {
            error = "is damaged: it declares " + std::to_string(header.tracks) + " tracks but only " +
                    std::to_string(tracksRead) + " could be read (the file ends at byte " +
                    std::to_string(bytes.size()) + ")";
            return false;
        }
        const std::span<const uint8_t> type = in.take(4);
        uint32_t length = 0;
        // Always succeeds, since at least 8 bytes were checked for above.
        in.bigEndian(4, length);
        if (length > in.remaining()) {
            error = "is damaged: the chunk at byte " + std::to_string(chunkOffset) + " declares " +
                    std::to_string(length) + " bytes but only " + std::to_string(in.remaining()) + " follow";
            return false;
        }
        const size_t dataOffset = in.fileOffset();
        const std::span<const uint8_t> data = in.take(length);
        // The chunk's bytes were taken before the type check, so a chunk of an unknown kind is
        // skipped whole.
        if (std::memcmp(type.data(), "MTrk", 4) != 0) continue;  // chunks of other kinds are skipped

        ++tracksRead;
        TrackContents track;
        // The track's reader starts at dataOffset so that its messages give byte positions in the
        // whole file.
        if (!parseTrack(ByteReader(data, dataOffset), tracksRead, track, error)) {
            // The "is damaged" prefix is what readMidiFile looks for when it puts the file name
            // before the reason.
            error = "is damaged: " + error;
            return false;
        }
        if (!track.endOfTrackSeen)
            contents.warnings.push_back("track " + std::to_string(tracksRead) + " has no end-of-track event");
        events.insert(events.end(), track.events.begin(), track.events.end());
        tempos.insert(tempos.end(), track.tempos.begin(), track.tempos.end());
        // The file lasts until the latest end of any track.
        endTick = std::max(endTick, track.endTick);
        contents.skippedEvents += track.skipped;
    }
    // Bytes after the declared tracks are reported as a warning, not refused.
    if (in.remaining() > 0)
        contents.warnings.push_back(std::to_string(in.remaining()) + " bytes after the last track were ignored");

    // Tracks merged: at equal ticks, the earlier track first, then the order within a track.
    std::stable_sort(events.begin(), events.end(),
                     [](const FileEvent& a, const FileEvent& b) { return a.tick < b.tick; });
    const TempoMap tempoMap(header.division, std::move(tempos));
    contents.messages.reserve(events.size());
    // Ticks become seconds only after the merge, through one tempo map built from the tempo events
    // of every track.
    for (const FileEvent& e : events) contents.messages.push_back(TimedMessage{tempoMap.seconds(e.tick), e.bytes});
    // lengthSeconds uses the same map, so it counts the end of the longest track in the same time
    // as the messages.
    contents.lengthSeconds = tempoMap.seconds(endTick);
    return true;
}

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The whole file, up to the size limit. False with the reason.
bool readAllBytes(std::FILE* file, std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    // Reading in 64 KiB blocks also works for standard input, whose size is not known in advance.
    uint8_t buffer[65536];
    while (true) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, file);
        bytes.insert(bytes.end(), buffer, buffer + got);
        // Checked after each block, so at most one block past the limit is read before the file is
        // refused.
        if (bytes.size() > kMaxMidiFileBytes) {
            error = "larger than " + std::to_string(kMaxMidiFileBytes / (1024 * 1024)) + " MiB; not a MIDI file to render";
            return false;
        }
        // A short read means end of file or an error; ferror below tells them apart.
        if (got < sizeof buffer) break;
    }
    if (std::ferror(file)) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

bool readMidiFile(const std::string& path, MidiFileContents& contents, std::string& error) {
    contents = MidiFileContents{};
    const bool fromStdin = path == "-";
    const std::string name = fromStdin ? "standard input" : path;
    // The unique_ptr closes the file on every return; standard input is never placed in it and so
    // is not closed.
    std::unique_ptr<std::FILE, FileCloser> opened;
    if (!fromStdin) {
        opened.reset(std::fopen(path.c_str(), "rb"));
        if (!opened) {
            // errno is saved before the message is built, since building it may allocate and
            // change errno.
            const int reason = errno;
            error = reason == ENOENT ? "MIDI file not found: " + path
                                     : "cannot open " + path + ": " + std::strerror(reason);
            return false;
        }
    }
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!readAllBytes(fromStdin ? stdin : opened.get(), bytes, reason)) {
        error = name + " " + reason;
        return false;
    }
    if (!parseMidiFile(bytes, contents, reason)) {
        // A damage reason already reads as a sentence after the file name; header faults are
        // wrapped as not being a Standard MIDI File.
        error = reason.starts_with("is damaged") ? name + " " + reason
                                                 : "cannot read " + name + " as a Standard MIDI File (" + reason + ")";
        return false;
    }
    return true;
}
