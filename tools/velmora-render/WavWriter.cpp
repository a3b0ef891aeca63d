// WAV output through libsndfile; see WavWriter.h.
#include "WavWriter.h"

#include <sndfile.h>

#include <algorithm>

// A writer still open here is closed without any report of failure; close() is the call that
// reports one.
WavWriter::~WavWriter() {
    if (file_ != nullptr) sf_close(file_);
}

// Opens a stereo 32-bit float WAV at the given rate. When that fails, sf_strerror(nullptr) gives
// the reason for the failed sf_open.
bool WavWriter::open(const std::string& path, int32_t sampleRateHz, std::string& error) {
    SF_INFO info{};
    info.samplerate = sampleRateHz;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    file_ = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file_ == nullptr) {
        error = "cannot write " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    path_ = path;
    return true;
}

bool WavWriter::write(std::span<const float> left, std::span<const float> right, std::string& error) {
    // Writes only as many frames as the shorter channel holds.
    const size_t frames = std::min(left.size(), right.size());
    // Reuses the member buffer, so once the largest block has been seen no further allocation
    // happens; samples are stored left, right, left, right.
    interleaved_.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        interleaved_[2 * i] = left[i];
        interleaved_[2 * i + 1] = right[i];
    }
    if (sf_writef_float(file_, interleaved_.data(), static_cast<sf_count_t>(frames)) !=
        static_cast<sf_count_t>(frames)) {
        error = "writing " + path_ + " failed: " + sf_strerror(file_);
        return false;
    }
    return true;
}

bool WavWriter::close(std::string& error) {
    // Closing a writer that was never opened, or is already closed, succeeds.
    if (file_ == nullptr) return true;
    const int result = sf_close(file_);
    // Cleared before the result is checked, so the destructor never closes the handle a second
    // time, even after a failed close.
    file_ = nullptr;
    if (result != 0) {
        error = "finishing " + path_ + " failed: " + sf_error_number(result);
        return false;
    }
    return true;
}
