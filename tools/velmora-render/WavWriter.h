// Writes the render as a stereo 32-bit float WAV file through libsndfile, block by block.
// Used on the main thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct sf_private_tag;  // libsndfile's SNDFILE

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False with a reason when the file cannot be created.
    bool open(const std::string& path, int32_t sampleRateHz, std::string& error);
    // Appends frames of the two channels (of equal length).
    bool write(std::span<const float> left, std::span<const float> right, std::string& error);
    // Finishes the header; false when the data could not be flushed.
    bool close(std::string& error);

private:
    sf_private_tag* file_ = nullptr;
    std::string path_;
    std::vector<float> interleaved_;
};
