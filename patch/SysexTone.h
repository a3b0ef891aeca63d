// The single-tone dump of the Alpha Juno (all parameters of one tone, operation code 0x35,
// 54 bytes): its 36 tone bytes mapped onto parameter table rows, and its name in the
// instrument's character code. UI thread (import command, tools).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "params/ParamTable.h"

inline constexpr size_t kSysexToneBytes = 54;
inline constexpr size_t kSysexToneParams = 36;
inline constexpr size_t kSysexParamsAt = 7;
inline constexpr size_t kSysexNameAt = 43;
inline constexpr size_t kSysexNameLength = 10;

// The table rows in the order of the tone data: entry i applies to byte 7 + i.
const std::array<const ParamInfo*, kSysexToneParams>& SysexParamTable() noexcept;

struct SysexTone {
    // Parameter index and value (tone byte / row maximum, unclamped) for each tone byte.
    std::array<int32_t, kSysexToneParams> indices{};
    std::array<float, kSysexToneParams> values{};
    std::array<char, kSysexNameLength + 1> name{};  // decoded, zero-terminated
};

// Decodes a dump. False when fewer than 54 bytes are given or the header is not F0 41 35;
// `tone` is then untouched.
bool decodeSysexTone(std::span<const uint8_t> bytes, SysexTone& tone) noexcept;

// Reads the first 54 bytes of a dump file (fewer when the file is shorter) into `bytes`.
// False when the file cannot be opened or read.
bool readSysexFile(const char* path, std::array<uint8_t, kSysexToneBytes>& bytes, size_t& length);

// One name byte: 0..25 "A".."Z", 26..51 "a".."z", 52..61 "0".."9", 62 blank, 63 "-"; any
// other byte stands for itself.
char sysexNameCharacter(uint8_t code) noexcept;
