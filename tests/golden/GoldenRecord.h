// What is kept of a reference render: its length and rate, a 64-bit hash of every output
// sample, and three windows of 512 frames of both channels (after the attack, the middle, the
// tail) for the report when a render differs. Stored as a small little-endian binary file per
// case. Test thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct GoldenWindow {
    uint32_t startFrame = 0;
    std::vector<float> left;
    std::vector<float> right;
};

struct GoldenRecord {
    uint32_t frames = 0;
    uint32_t sampleRateHz = 0;
    uint64_t hash = 0;
    std::vector<GoldenWindow> windows;
};

inline constexpr uint32_t kGoldenWindowFrames = 512;

// FNV-1a over the bit patterns of every sample, left channel first, then right.
uint64_t hashChannels(const std::vector<float>& left, const std::vector<float>& right);

// The record of a render: hash and windows.
GoldenRecord makeRecord(const std::vector<float>& left, const std::vector<float>& right, uint32_t sampleRateHz);

bool writeRecord(const std::string& path, const GoldenRecord& record, std::string& error);
std::optional<GoldenRecord> readRecord(const std::string& path, std::string& error);
