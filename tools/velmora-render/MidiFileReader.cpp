// Standard MIDI File reading through libsmf; see MidiFileReader.h.
#include "MidiFileReader.h"

#include <glib.h>
#include <smf.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

struct SmfDeleter {
    void operator()(smf_t* smf) const { smf_delete(smf); }
};

// libsmf reports through GLib's log; its messages are collected here while a file loads, so
// that they end up in our error text or our warnings instead of GLib's own lines.
struct SmfMessages {
    std::vector<std::string> lines;
    guint handler = 0;

    SmfMessages() {
        handler = g_log_set_handler("libsmf", static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK), collect, this);
    }
    ~SmfMessages() { g_log_remove_handler("libsmf", handler); }
    SmfMessages(const SmfMessages&) = delete;
    SmfMessages& operator=(const SmfMessages&) = delete;

    static void collect(const gchar*, GLogLevelFlags, const gchar* message, gpointer self) {
        const std::string text = message != nullptr ? message : "";
        // libsmf prefixes every message with "SMF error: " or "SMF warning: ".
        const size_t colon = text.find(": ");
        static_cast<SmfMessages*>(self)->lines.push_back(
            text.starts_with("SMF ") && colon != std::string::npos ? text.substr(colon + 2) : text);
    }

    std::string joined() const {
        std::string all;
        for (const std::string& line : lines) all += (all.empty() ? "" : "; ") + line;
        return all;
    }
};

// Bytes of a channel message by its status: program change and channel pressure have one
// data byte, the rest two.
int channelMessageLength(uint8_t status) {
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 2 : 3;
}

// The track count in the file's header: a big-endian 16-bit number 10 bytes in, after
// "MThd", the header length and the format. 0 when the header cannot be read.
int declaredTrackCount(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[12] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
    return header[10] << 8 | header[11];
}

}  // namespace

bool readMidiFile(const std::string& path, MidiFileContents& contents, std::string& error) {
    contents = MidiFileContents{};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "MIDI file not found: " + path;
        return false;
    }
    SmfMessages messages;
    std::unique_ptr<smf_t, SmfDeleter> smf(smf_load(path.c_str()));
    if (!smf) {
        error = "cannot read " + path + " as a Standard MIDI File";
        if (!messages.lines.empty()) error += " (" + messages.joined() + ")";
        return false;
    }
    // libsmf loads what it can of a damaged file and carries on; a render of half a file
    // would pass for a good one, so a file with missing tracks is refused.
    const int declaredTracks = declaredTrackCount(path);
    if (smf->number_of_tracks < declaredTracks) {
        error = path + " is damaged: it declares " + std::to_string(declaredTracks) + " tracks but only " +
                std::to_string(smf->number_of_tracks) + " could be read";
        return false;
    }
    contents.warnings = messages.lines;

    smf_rewind(smf.get());
    while (smf_event_t* event = smf_get_next_event(smf.get())) {
        const int length = event->midi_buffer_length;
        const unsigned char* data = event->midi_buffer;
        if (length < 1 || data == nullptr || data[0] < 0x80 || data[0] >= 0xF0) {
            ++contents.skippedEvents;  // meta, sysex and system messages
            continue;
        }
        const int needed = channelMessageLength(data[0]);
        if (length < needed) {
            ++contents.skippedEvents;
            continue;
        }
        TimedMessage message;
        message.seconds = event->time_seconds;
        for (int b = 0; b < needed; ++b) message.bytes[static_cast<size_t>(b)] = data[b];
        contents.messages.push_back(message);
    }
    contents.lengthSeconds = smf_get_length_seconds(smf.get());
    return true;
}
