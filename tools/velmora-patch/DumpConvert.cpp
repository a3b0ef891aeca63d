// velmora-patch convert; see DumpConvert.h.
#include "DumpConvert.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "PatchTool.h"
#include "patch/SysexTone.h"

namespace {

namespace fs = std::filesystem;

// A dump file may hold many messages; one larger than this is no dump collection.
constexpr uintmax_t kMaxDumpFileBytes = 16 * 1024 * 1024;

// Lower-cases the extension first, so "a.SYX" matches as well as "a.syx".
bool isDumpFile(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".syx";
}

// The system exclusive messages of a file: each from an F0 up to and including the next F7
// (or the next F0, or the end). A file without any F0 counts as one message, so that its
// reason is reported like any other.
std::vector<std::span<const uint8_t>> sysexMessages(std::span<const uint8_t> bytes) {
    std::vector<std::span<const uint8_t>> messages;
    size_t start = 0;
    // Each round looks for the next F0 from `start`; the loop stops when none is left.
    while ((start = static_cast<size_t>(std::find(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end(), 0xF0) -
                                        bytes.begin())) < bytes.size()) {
        size_t end = start + 1;
        while (end < bytes.size() && bytes[end] != 0xF7 && bytes[end] != 0xF0) ++end;
        // A closing F7 belongs to the message. A new F0 does not; it starts the next message. For
        // example, F0 01 F0 02 F7 gives two messages: F0 01 and F0 02 F7.
        if (end < bytes.size() && bytes[end] == 0xF7) ++end;
        messages.push_back(bytes.subspan(start, end - start));
        start = end;
    }
    // Without any F0, the whole file (even an empty one) becomes one message, so that refusal()
    // can give a reason for it.
    if (messages.empty()) messages.push_back(bytes);
    return messages;
}

// Why a message is not a single-tone dump.
std::string refusal(std::span<const uint8_t> message) {
    // When the first three bytes differ from the expected header, the reason quotes up to three
    // leading bytes in hex. Otherwise the header matched, and the reason given is the size.
    if (message.size() < 3 || message[0] != 0xF0 || message[1] != 0x41 || message[2] != 0x35) {
        char start[32] = "";
        // Each pass appends at the current end of the string. Three bytes take at most 8
        // characters, which fits in 32.
        for (size_t i = 0; i < std::min<size_t>(3, message.size()); ++i)
            std::snprintf(start + std::strlen(start), sizeof start - std::strlen(start), "%s%02X", i ? " " : "",
                          message[i]);
        return std::string("starts ") + (message.empty() ? "with nothing" : start) +
               ", not F0 41 35: not a single-tone Alpha Juno dump";
    }
    return "holds " + std::to_string(message.size()) + " bytes; a single-tone dump has " +
           std::to_string(kSysexToneBytes);
}

// Both `failed` and `kept` make convertDumps return 1.
struct Totals {
    int written = 0;
    int failed = 0;
    int kept = 0;
};

class Converter {
public:
    // The folder pointer is not owned and must outlive the Converter. Null means each patch goes
    // beside its dump.
    Converter(const fs::path* outputFolder, bool force) : outputFolder_(outputFolder), force_(force) {}

    void convertFile(const fs::path& dump) {
        std::vector<uint8_t> bytes;
        if (!readDumpFile(dump, bytes)) return;
        const auto messages = sysexMessages(bytes);
        for (size_t i = 0; i < messages.size(); ++i) {
            // One dump keeps the file's name; several are numbered in file order.
            const std::string suffix = messages.size() == 1 ? "" : "-" + std::to_string(i + 1);
            const std::string where = messages.size() == 1 ? "" : "message " + std::to_string(i + 1) + " ";
            convertMessage(dump, messages[i], suffix, where);
        }
    }

    const Totals& totals() const { return totals_; }

private:
    // Reports a failed file or dump; false, for the callers' returns.
    bool failure(const fs::path& file, const std::string& reason) {
        std::fprintf(stderr, "velmora-patch: %s: %s\n", file.c_str(), reason.c_str());
        ++totals_.failed;
        return false;
    }

    // The error_code overloads keep the filesystem calls from throwing. The whole file is read
    // into memory, which is why the size is capped first.
    bool readDumpFile(const fs::path& dump, std::vector<uint8_t>& bytes) {
        std::error_code ec;
        if (!fs::exists(dump, ec)) return failure(dump, "no such file");
        if (fs::file_size(dump, ec) > kMaxDumpFileBytes) return failure(dump, "too large for a dump file");
        std::ifstream in(dump, std::ios::binary);
        if (!in) return failure(dump, std::string("cannot be read: ") + std::strerror(errno));
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) return failure(dump, std::string("cannot be read: ") + std::strerror(errno));
        return true;
    }

    bool convertMessage(const fs::path& dump, std::span<const uint8_t> message, const std::string& suffix,
                        const std::string& where) {
        const fs::path folder = outputFolder_ != nullptr ? *outputFolder_ : dump.parent_path();
        const fs::path target = folder / (dump.stem().string() + suffix + ".repatch");
        SysexTone tone;
        // Decoding comes before the exists check, so a bad message is counted as failed, not kept.
        // Decoding also supplies the tone name that is printed after the save.
        if (!decodeSysexTone(message, tone)) return failure(dump, where + refusal(message));
        std::error_code ec;
        if (!force_ && fs::exists(target, ec)) {
            std::fprintf(stderr, "velmora-patch: %s exists, kept (use --force to replace it)\n", target.c_str());
            ++totals_.kept;
            return false;
        }
        // One plugin_ serves every dump, so it is reset before each import. Without the reset,
        // parameters a dump does not hold would keep the previous dump's values instead of the
        // defaults.
        resetToDefaults(plugin_);
        plugin_.importSysexBytes(message);
        // errno is cleared so that a nonzero value after SavePatch comes from this save. A zero
        // value gives the message without a reason.
        errno = 0;
        if (!plugin_.SavePatch(target.c_str())) {
            const int reason = errno;
            return failure(dump, where + "cannot write " + target.string() +
                                     (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string()));
        }
        std::printf("%s -> %s (tone \"%s\")\n", dump.c_str(), target.c_str(), tone.name.data());
        ++totals_.written;
        return true;
    }

    const fs::path* outputFolder_;
    bool force_;
    VelmVST2 plugin_{toolHost};
    Totals totals_;
};

}  // namespace

// A folder is scanned only one level deep, for regular files ending in .syx. The paths are sorted
// so that output and numbering follow a stable order. Any other input is taken as a single dump,
// whatever its extension. A scan that fails yields no entries and is reported as "no .syx files".
int convertDumps(const fs::path& input, const fs::path* outputFolder, bool force) {
    std::error_code error;
    std::vector<fs::path> dumps;
    if (fs::is_directory(input, error)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(input, error)) {
            if (entry.is_regular_file(error) && isDumpFile(entry.path())) dumps.push_back(entry.path());
        }
        std::sort(dumps.begin(), dumps.end());
        if (dumps.empty()) {
            std::fprintf(stderr, "velmora-patch: %s: no .syx files\n", input.c_str());
            return 1;
        }
    } else {
        dumps.push_back(input);
    }
    // The output folder is checked once, before any file is read or written.
    if (outputFolder != nullptr && !fs::is_directory(*outputFolder, error)) {
        std::fprintf(stderr, "velmora-patch: %s: not a folder\n", outputFolder->c_str());
        return 1;
    }

    Converter converter(outputFolder, force);
    for (const fs::path& dump : dumps) converter.convertFile(dump);
    const Totals& t = converter.totals();
    std::printf("%d patch file%s written, %d failed, %d kept\n", t.written, t.written == 1 ? "" : "s", t.failed,
                t.kept);
    return t.failed == 0 && t.kept == 0 ? 0 : 1;
}
