// The choice of the voice path. The processor's features are asked once per process.
#include "voice/lanes/VoicePath.h"

#include <cstdlib>

namespace {

// Both flags stay false unless wide lanes are compiled in, so processorHas then denies avx2 and
// avx512, and bestVoicePath settles on sse2.
struct Features {
    bool avx2 = false;
    bool avx512 = false;
};

const Features& features() noexcept {
    // A function-local static, so the probe runs once, and the C++ rules make its first
    // initialisation thread-safe. __builtin_cpu_init fills in the data that __builtin_cpu_supports
    // reads.
    static const Features f = [] {
        __builtin_cpu_init();
        Features found;
#if VELMORA_WIDE_LANES
        found.avx2 = __builtin_cpu_supports("avx2");
        // The avx512 path needs all four subsets together; a processor that lacks any one of them
        // gets avx2 at most.
        found.avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                       __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw");
#endif
        return found;
    }();
    return f;
}

}  // namespace

int32_t laneWidth(VoicePath path) noexcept {
    switch (path) {
        case VoicePath::sse2: return 2;
        case VoicePath::avx2: return 4;
        case VoicePath::avx512: return 8;
        default: return 1;
    }
}

std::string_view voicePathName(VoicePath path) noexcept {
    switch (path) {
        case VoicePath::sse2: return "sse2";
        case VoicePath::avx2: return "avx2";
        case VoicePath::avx512: return "avx512";
        default: return "scalar";
    }
}

std::optional<VoicePath> voicePathNamed(std::string_view name) noexcept {
    // An exact, case-sensitive match against the four names; anything else gives nullopt.
    for (VoicePath p : {VoicePath::scalar, VoicePath::sse2, VoicePath::avx2, VoicePath::avx512}) {
        if (voicePathName(p) == name) return p;
    }
    return std::nullopt;
}

bool processorHas(VoicePath path) noexcept {
    switch (path) {
        case VoicePath::avx2: return features().avx2;
        case VoicePath::avx512: return features().avx512;
        default: return true;  // every x86-64 has SSE2
    }
}

VoicePath bestVoicePath() noexcept {
    if (processorHas(VoicePath::avx512)) return VoicePath::avx512;
    if (processorHas(VoicePath::avx2)) return VoicePath::avx2;
    return VoicePath::sse2;
}

VoicePath configuredVoicePath() noexcept {
    // When the variable is unset, when its name is unknown, or when the processor lacks the named
    // path, the choice falls through to the best path.
    if (const char* forced = std::getenv("VELMORA_VOICE_PATH")) {
        const std::optional<VoicePath> named = voicePathNamed(forced);
        if (named && processorHas(*named)) return *named;
    }
    return bestVoicePath();
}

// Without wide lanes compiled in, avx2 and avx512 reach the default and give nullptr, as scalar
// does; processorHas keeps configuredVoicePath from choosing them then.
LaneRenderer laneRenderer(VoicePath path) noexcept {
    switch (path) {
        case VoicePath::sse2: return renderLanesSse2;
#if VELMORA_WIDE_LANES
        case VoicePath::avx2: return renderLanesAvx2;
        case VoicePath::avx512: return renderLanesAvx512;
#endif
        default: return nullptr;
    }
}
