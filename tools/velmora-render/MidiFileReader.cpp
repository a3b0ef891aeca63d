// Standard MIDI File reading through libsmf; see MidiFileReader.h.
#include "MidiFileReader.h"

#include <smf.h>

#include <filesystem>
#include <memory>

namespace {

struct SmfDeleter {
    void operator()(smf_t* smf) const { smf_delete(smf); }
};

// Bytes of a channel message by its status: program change and channel pressure have one
// data byte, the rest two.
int channelMessageLength(uint8_t status) {
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 2 : 3;
}

}  // namespace

bool readMidiFile(const std::string& path, MidiFileContents& contents, std::string& error) {
    contents = MidiFileContents{};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "MIDI file not found: " + path;
        return false;
    }
    std::unique_ptr<smf_t, SmfDeleter> smf(smf_load(path.c_str()));
    if (!smf) {
        error = "cannot read " + path + " as a Standard MIDI File";
        return false;
    }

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
