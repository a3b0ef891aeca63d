// Hashing and the reference file format; see GoldenRecord.h.
#include "GoldenRecord.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// The four bytes that open every reference file. readRecord rejects any file that does not begin
// with them, before it reads anything else.
constexpr char kMagic[4] = {'V', 'G', 'L', 'D'};
constexpr uint32_t kVersion = 1;

// Appends v with the least significant byte first, so the file is little-endian on any machine.
// For example, 0x01020304 is stored as 04 03 02 01.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Writes the same eight bytes, low byte first, that Reader::u64 reads back as two 32-bit halves,
// low half then high half.
void putU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Reads little-endian values in order from a byte vector it holds by reference, so the vector must
// outlive the reader. Each read moves a cursor forward, and a read that would pass the end returns
// false instead.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    bool u32(uint32_t& v) {
        // The size test comes first so that size() - 4 cannot wrap around for a vector shorter
        // than four bytes. The test at_ > size() - 4 means fewer than four bytes remain.
        if (bytes_.size() < 4 || at_ > bytes_.size() - 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes_[at_++]) << (8 * i);
        return true;
    }
    bool u64(uint64_t& v) {
        uint32_t low = 0, high = 0;
        if (!u32(low) || !u32(high)) return false;
        v = static_cast<uint64_t>(high) << 32 | low;
        return true;
    }
    // out is resized before reading, so on failure it holds the values read so far followed by
    // zeros. readRecord then discards the whole record.
    bool floats(std::vector<float>& out, uint32_t count) {
        out.resize(count);
        for (float& f : out) {
            uint32_t bits = 0;
            if (!u32(bits)) return false;
            // bit_cast restores the exact stored bit patterns, including negative zero and NaN
            // payloads.
            f = std::bit_cast<float>(bits);
        }
        return true;
    }
    // readRecord uses this to refuse a file that has bytes after its last window.
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    const std::vector<uint8_t>& bytes_;
    size_t at_ = 0;
};

}  // namespace

// Hashes bit patterns, not values, so 0.0f and -0.0f hash differently. Each sample feeds its four
// bytes low byte first, the whole left channel before the right.
uint64_t hashChannels(const std::vector<float>& left, const std::vector<float>& right) {
    // This is the 64-bit FNV-1a offset basis. Each byte is XORed in and then the state is
    // multiplied by the FNV prime, XOR before multiply.
    uint64_t h = 0xcbf29ce484222325ull;
    for (const std::vector<float>* channel : {&left, &right}) {
        for (float s : *channel) {
            const uint32_t bits = std::bit_cast<uint32_t>(s);
            for (int i = 0; i < 4; ++i) {
                h ^= (bits >> (8 * i)) & 0xFFu;
                h *= 0x100000001b3ull;
            }
        }
    }
    return h;
}

GoldenRecord makeRecord(const std::vector<float>& left, const std::vector<float>& right, uint32_t sampleRateHz) {
    GoldenRecord record;
    // The frame count comes from left alone. right must be at least as long, because each window
    // copies it at left's positions.
    record.frames = static_cast<uint32_t>(left.size());
    record.sampleRateHz = sampleRateHz;
    record.hash = hashChannels(left, right);
    // A render shorter than one window keeps only its hash and no windows. readRecord accepts a
    // count of zero windows.
    if (record.frames < kGoldenWindowFrames) return record;
    // After the first 50 ms (the attack), the middle, and the last window.
    const uint32_t last = record.frames - kGoldenWindowFrames;
    // Example: 3000 frames at 44100 Hz give last = 2488 and starts 2205, 1244 and 2488. In a short
    // render, min clamps the first start to last, so the first and third windows can be the same.
    const uint32_t starts[] = {std::min(sampleRateHz / 20, last), last / 2, last};
    for (uint32_t start : starts) {
        GoldenWindow w;
        w.startFrame = start;
        // Every start is at most last, so start + 512 never passes the end of either channel.
        w.left.assign(left.begin() + start, left.begin() + start + kGoldenWindowFrames);
        w.right.assign(right.begin() + start, right.begin() + start + kGoldenWindowFrames);
        record.windows.push_back(std::move(w));
    }
    return record;
}

// Builds the whole file in memory, then writes it in one call. The layout is magic, version,
// frames, rate, hash, window count and window length, then for each window its start, its left
// samples and its right samples as raw bits.
bool writeRecord(const std::string& path, const GoldenRecord& record, std::string& error) {
    std::vector<uint8_t> bytes(std::begin(kMagic), std::end(kMagic));
    putU32(bytes, kVersion);
    putU32(bytes, record.frames);
    putU32(bytes, record.sampleRateHz);
    putU64(bytes, record.hash);
    putU32(bytes, static_cast<uint32_t>(record.windows.size()));
    putU32(bytes, kGoldenWindowFrames);
    for (const GoldenWindow& w : record.windows) {
        putU32(bytes, w.startFrame);
        for (float s : w.left) putU32(bytes, std::bit_cast<uint32_t>(s));
        for (float s : w.right) putU32(bytes, std::bit_cast<uint32_t>(s));
    }
    // trunc replaces an existing file. If the file cannot be opened, the write does nothing and
    // good() reports the failure.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file.good()) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::optional<GoldenRecord> readRecord(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "no reference file " + path;
        return std::nullopt;
    }
    // The extra parentheses around the first iterator make this line a variable definition rather
    // than a function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = path + " is not a reference render";
        return std::nullopt;
    }
    // Removing the magic makes the Reader's offsets start at the version field.
    std::vector<uint8_t> body(bytes.begin() + sizeof kMagic, bytes.end());
    Reader r(body);
    GoldenRecord record;
    uint32_t version = 0, windows = 0, windowFrames = 0;
    // Each field is read only if the earlier reads succeeded and passed their checks. A different
    // version or window length rejects the file rather than misreading it, and a window count
    // above 16 is refused before any window is allocated.
    if (!r.u32(version) || version != kVersion || !r.u32(record.frames) || !r.u32(record.sampleRateHz) ||
        !r.u64(record.hash) || !r.u32(windows) || !r.u32(windowFrames) || windowFrames != kGoldenWindowFrames ||
        windows > 16) {
        error = path + ": unreadable header";
        return std::nullopt;
    }
    for (uint32_t i = 0; i < windows; ++i) {
        GoldenWindow w;
        // A window that runs past the end of the file fails the whole read.
        if (!r.u32(w.startFrame) || !r.floats(w.left, windowFrames) || !r.floats(w.right, windowFrames)) {
            error = path + ": cut short";
            return std::nullopt;
        }
        record.windows.push_back(std::move(w));
    }
    if (!r.atEnd()) {
        error = path + ": trailing bytes";
        return std::nullopt;
    }
    return record;
}
