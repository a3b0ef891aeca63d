// Audio file output through libsndfile; see AudioFileWriter.h.
#include "AudioFileWriter.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// Lower-cases through unsigned char so that bytes above 127 stay valid input for tolower; ".WAV"
// and ".Wav" both give ".wav", and a name without an extension gives an empty string.
std::string lowerCaseExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// The permissions a newly created file gets from the process's umask.
mode_t newFileMode() {
    // The umask can only be read by setting it, so it is set to 0 and the old mask is restored at
    // once; with a mask of 022 the result is 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// WAV and AIFF sizes are 32-bit; the headers take a few dozen bytes of that.
constexpr uint64_t kMaxRiffDataBytes = 0xFFFFFFFFull - 4096;

}  // namespace

bool fitFormatToSize(AudioFileFormat& format, uint64_t dataBytes, std::string& error) {
    // A maxDataBytes of 0 means the container has no 32-bit size limit, so FLAC and Ogg always
    // pass unchanged, as does anything within the limit.
    if (format.maxDataBytes == 0 || dataBytes <= format.maxDataBytes) return true;
    // Only WAV has a larger form: a 5 GiB render asked for as .wav becomes RF64 float with no
    // limit, while an AIFF of that size falls through to the error below.
    if ((format.sndfileFormat & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV) {
        format = {SF_FORMAT_RF64 | SF_FORMAT_FLOAT, "RF64 WAV, 32-bit float", false, 0};
        return true;
    }
    // dataBytes >> 20 gives whole MiB, rounded down.
    error = std::string("the render needs ") + std::to_string(dataBytes >> 20) + " MiB, more than " +
            format.description + " can hold (4 GiB): write a .wav, .flac or .ogg file instead";
    return false;
}

bool audioFormatForPath(const std::string& path, AudioFileFormat& format, std::string& error) {
    const std::string extension = lowerCaseExtension(path);
    if (extension == ".wav") {
        // The two float containers get kMaxRiffDataBytes as their limit, which fitFormatToSize
        // checks once the render's size is known; FLAC and Ogg are marked as clipping at full
        // scale.
        format = {SF_FORMAT_WAV | SF_FORMAT_FLOAT, "WAV, 32-bit float", false, kMaxRiffDataBytes};
    } else if (extension == ".flac") {
        format = {SF_FORMAT_FLAC | SF_FORMAT_PCM_24, "FLAC, 24-bit", true, 0};
    } else if (extension == ".ogg") {
        format = {SF_FORMAT_OGG | SF_FORMAT_VORBIS, "Ogg Vorbis", true, 0};
    } else if (extension == ".aiff" || extension == ".aif") {
        format = {SF_FORMAT_AIFF | SF_FORMAT_FLOAT, "AIFF, 32-bit float", false, kMaxRiffDataBytes};
    } else {
        error = "cannot tell the format of " + path + " from its extension" +
                (extension.empty() ? "" : " \"" + extension + "\"") + ": use .wav, .flac, .ogg, .aiff or .aif";
        return false;
    }
    return true;
}

AudioFileWriter::~AudioFileWriter() { discard(); }

bool AudioFileWriter::open(const std::string& path, const AudioFileFormat& format, int32_t sampleRateHz,
                           std::string& error) {
    // Whatever an earlier open left behind is dropped first, so one writer can be opened again.
    discard();
    std::error_code ec;
    // With an error_code, is_directory does not throw; a failed check counts as not a folder, and
    // mkstemp below then reports the actual problem.
    if (std::filesystem::is_directory(path, ec)) {
        error = "cannot write " + path + ": it is a folder";
        return false;
    }
    const std::filesystem::path target(path);
    // A bare file name has no parent path, so the temporary file goes into the current folder,
    // where the target is too.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // The temporary name starts with a dot and sits in the target's own folder, so the final
    // rename stays on one file system; mkstemp replaces the six X's and creates the file
    // exclusively.
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        error = "cannot write " + path + ": cannot create a file in " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    // mkstemp creates the file readable and writable by the owner only; applying the umask-based
    // mode gives the finished file the permissions of a normally created one.
    fchmod(fd, newFileMode());
    // Recorded before sf_open_fd so that discard can remove the temporary file if libsndfile
    // refuses it.
    temporaryPath_ = pattern;

    SF_INFO info{};
    info.samplerate = sampleRateHz;
    info.channels = 2;
    info.format = format.sndfileFormat;
    // With SF_TRUE, libsndfile owns the descriptor and closes it in sf_close.
    file_ = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
    if (file_ == nullptr) {
        // No handle exists after a failed open, so sf_strerror(nullptr) is asked for the error of
        // that open.
        error = "cannot write " + path + " as " + format.description + ": " + sf_strerror(nullptr);
        discard();
        return false;
    }
    // Integer encodings clip peaks above full scale instead of wrapping them around.
    sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    path_ = path;
    format_ = format;
    return true;
}

bool AudioFileWriter::write(std::span<const float> left, std::span<const float> right, std::string& error) {
    // Frames past the shorter span are left out; 512 frames per channel become 1024 floats ordered
    // L R L R, in a member buffer whose capacity is reused from block to block.
    const size_t frames = std::min(left.size(), right.size());
    interleaved_.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        interleaved_[2 * i] = left[i];
        interleaved_[2 * i + 1] = right[i];
    }
    // Fewer frames written than given counts as failure; the temporary file stays until commit or
    // discard.
    if (sf_writef_float(file_, interleaved_.data(), static_cast<sf_count_t>(frames)) !=
        static_cast<sf_count_t>(frames)) {
        error = "writing " + path_ + " failed: " + sf_strerror(file_);
        return false;
    }
    return true;
}

bool AudioFileWriter::commit(std::string& error) {
    // Without an open file there is nothing to finish; error is left as it was.
    if (file_ == nullptr) return false;
    const int result = sf_close(file_);
    // Cleared before the result is looked at, so that discard does not close the handle a second
    // time.
    file_ = nullptr;
    if (result != 0) {
        error = "finishing " + path_ + " failed: " + sf_error_number(result);
        discard();
        return false;
    }
    // On POSIX systems rename replaces an existing target in one step, so the target is either the
    // old file or the complete new one.
    if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
        error = "cannot replace " + path_ + ": " + std::strerror(errno);
        discard();
        return false;
    }
    // The temporary file now is the target, so clearing its path keeps a later discard, including
    // the destructor's, from unlinking anything.
    temporaryPath_.clear();
    return true;
}

void AudioFileWriter::discard() noexcept {
    // Each step checks whether there is something to close or remove, so discard can be called any
    // number of times, also after commit.
    if (file_ != nullptr) sf_close(file_);
    file_ = nullptr;
    if (!temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
}
