// Which code renders the voices: the scalar voice (the reference, and the fallback) or a lane
// kernel for the widest vectors the processor has. Chosen from the processor's features;
// VELMORA_VOICE_PATH=scalar|sse2|avx2|avx512 forces a path (tests, benchmarks), as long as
// the processor has it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "voice/lanes/LaneJob.h"

enum class VoicePath : int32_t { scalar, sse2, avx2, avx512 };

using LaneRenderer = void (*)(const LaneJob&) noexcept;

// Lanes per vector of a path; 1 for the scalar voice.
int32_t laneWidth(VoicePath path) noexcept;
std::string_view voicePathName(VoicePath path) noexcept;
std::optional<VoicePath> voicePathNamed(std::string_view name) noexcept;
bool processorHas(VoicePath path) noexcept;
// The widest path the processor has.
VoicePath bestVoicePath() noexcept;
// The path VELMORA_VOICE_PATH names if the processor has it, otherwise the best. Reads the
// environment: call it outside the audio thread.
VoicePath configuredVoicePath() noexcept;
// The kernel of a lane path; nullptr for the scalar path.
LaneRenderer laneRenderer(VoicePath path) noexcept;
