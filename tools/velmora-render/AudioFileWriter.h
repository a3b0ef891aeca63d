// Writes the render as a stereo audio file through libsndfile, block by block, in the format
// its extension names: .wav (32-bit float, RF64 when larger than 4 GiB), .flac (24-bit), .ogg
// (Vorbis), .aiff/.aif (32-bit float). The data goes to a temporary file in the target's
// folder that replaces the target only when the render is complete, so an interrupted or
// failed render leaves an existing file as it was. Main thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct sf_private_tag;  // libsndfile's SNDFILE

struct AudioFileFormat {
    int sndfileFormat = 0;   // SF_FORMAT_* container and encoding
    const char* description = "";
    bool clipsAtFullScale = false;  // integer or lossy encodings cannot keep peaks above 1.0
    uint64_t maxDataBytes = 0;      // 0: no limit of the container's own (32-bit sizes)
};

// The format for a file name by its extension (case-insensitive). False with a reason for a
// missing or unknown extension.
bool audioFormatForPath(const std::string& path, AudioFileFormat& format, std::string& error);

// Adapts the format to the size of the audio data: WAV becomes RF64 when its 32-bit sizes
// would overflow; a format that cannot hold that much is refused with a reason.
bool fitFormatToSize(AudioFileFormat& format, uint64_t dataBytes, std::string& error);

class AudioFileWriter {
public:
    AudioFileWriter() = default;
    ~AudioFileWriter();  // an unfinished file is removed; the target is untouched
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    // Creates the temporary file beside `path`. False with a reason when that is impossible.
    bool open(const std::string& path, const AudioFileFormat& format, int32_t sampleRateHz, std::string& error);
    // Appends frames of the two channels (of equal length).
    bool write(std::span<const float> left, std::span<const float> right, std::string& error);
    // Finishes the file and moves it over the target.
    bool commit(std::string& error);
    // Drops the unfinished file (also what the destructor does).
    void discard() noexcept;

private:
    sf_private_tag* file_ = nullptr;
    std::string path_;
    std::string temporaryPath_;
    AudioFileFormat format_;
    std::vector<float> interleaved_;
};
