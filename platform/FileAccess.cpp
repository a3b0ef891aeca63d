// Bounded reads and replacing writes through the POSIX file calls. UI or host thread.
#include "platform/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

namespace {

// Closes the descriptor when the scope ends.
class FileDescriptor {
public:
    // Takes ownership of the descriptor; a negative value means none, and closing is then a no-op.
    explicit FileDescriptor(int descriptor) noexcept : fd(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { closeNow(); }
    int get() const noexcept { return fd; }
    bool valid() const noexcept { return fd >= 0; }
    // Closing early lets the caller see whether close failed; the destructor then finds -1 and
    // does nothing.
    bool closeNow() noexcept {
        if (fd < 0) return true;
        const int result = ::close(fd);
        fd = -1;
        return result == 0;
    }

private:
    int fd;
};

int openForReading(const char* path) {
    if (path == nullptr) return -1;
    int fd;
    do {
        // Retried while a signal interrupts the open; any other failure returns -1 with errno set.
        fd = ::open(path, O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Reads until `out` is full or the file ends. -1 on a read error (a folder gives EISDIR).
long readFully(int fd, uint8_t* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, out + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        // Zero bytes means end of file, so a short file returns its length rather than an error.
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<long>(done);
}

bool writeFully(int fd, const uint8_t* bytes, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A partial write advances past what was written, and the rest is retried.
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    // Examples: "a.txt" gives ".", "/a.txt" gives "/", "/x/a.txt" gives "/x".
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A fresh name beside the target; created exclusively, with the usual 0666 less umask.
int createTemporaryBeside(const std::string& target, std::string& temporaryPath) {
    static std::atomic<unsigned> counter{0};
    const std::string folder = folderOf(target);
    const std::string base = fileNameOf(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof(suffix), ".tmp-%ld-%u", static_cast<long>(::getpid()),
                      counter.fetch_add(1, std::memory_order_relaxed));
        // Example: target "/x/a.txt" with process 123 and counter 0 gives "/x/.a.txt.tmp-123-0".
        // The leading dot hides it, and O_EXCL makes a name already taken fail with EEXIST, so the
        // loop tries the next counter value.
        temporaryPath = (folder == "/" ? "" : folder) + "/." + base + suffix;
        const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        // An interrupted open also uses up one of the 100 attempts.
        if (errno != EEXIST && errno != EINTR) return -1;
    }
    return -1;
}

}  // namespace

FileReadStatus readWholeFile(const char* path, size_t maxBytes, std::vector<uint8_t>& out) {
    out.clear();
    FileDescriptor fd(openForReading(path));
    if (!fd.valid()) return FileReadStatus::cannotOpen;
    // One byte more than allowed tells an over-long file from one of exactly maxBytes.
    std::vector<uint8_t> buffer;
    size_t used = 0;
    for (;;) {
        // Reads in steps of at most 65536 bytes up to maxBytes + 1. Example with maxBytes 100000:
        // the first step fills 65536 and the next asks for up to 100001. A 100000-byte file stops
        // short there and is ok; a longer one reaches 100001 and is tooLarge.
        const size_t want = std::min(maxBytes + 1, used + 65536);
        buffer.resize(want);
        const long n = readFully(fd.get(), buffer.data() + used, want - used);
        if (n < 0) return FileReadStatus::cannotOpen;
        used += static_cast<size_t>(n);
        if (used > maxBytes) return FileReadStatus::tooLarge;
        // A short read means the file has ended.
        if (used < want) break;
    }
    buffer.resize(used);
    out = std::move(buffer);
    return FileReadStatus::ok;
}

bool readFilePrefix(const char* path, std::span<uint8_t> out, size_t& bytesRead) {
    bytesRead = 0;
    FileDescriptor fd(openForReading(path));
    if (!fd.valid()) return false;
    const long n = readFully(fd.get(), out.data(), out.size());
    if (n < 0) return false;
    bytesRead = static_cast<size_t>(n);
    return true;
}

bool replaceFileContents(const char* path, std::span<const uint8_t> bytes) {
    // An empty path, or one ending in '/', names no file to replace.
    if (path == nullptr || *path == '\0') return false;
    const std::string target(path);
    if (target.back() == '/') return false;

    std::string temporaryPath;
    FileDescriptor fd(createTemporaryBeside(target, temporaryPath));
    if (!fd.valid()) return false;

    // An existing target keeps its permissions.
    struct stat existing {};
    // Copying the mode is best effort: if fchmod fails, the new file keeps its umask-derived mode
    // and the write goes on.
    if (::stat(path, &existing) == 0 && S_ISREG(existing.st_mode)) {
        (void)::fchmod(fd.get(), existing.st_mode & 07777);
    }
    // fsync runs before close and rename, so the file's data has reached the disk before the
    // rename swaps the whole file in at once.
    const bool written = writeFully(fd.get(), bytes.data(), bytes.size()) && ::fsync(fd.get()) == 0;
    const bool closed = fd.closeNow();
    // Any failure leaves the target as it was and removes the temporary file.
    if (!written || !closed || ::rename(temporaryPath.c_str(), path) != 0) {
        ::unlink(temporaryPath.c_str());
        return false;
    }
    return true;
}
