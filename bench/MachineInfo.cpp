// Reads the machine description; see MachineInfo.h.
#include "MachineInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "voice/lanes/VoicePath.h"

namespace {

// Takes the first "model name" line and returns the text after the colon with leading spaces
// removed. A matching line with no colon gives "unknown CPU", and one with nothing after the colon
// gives an empty string.
std::string cpuModelName() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("model name", 0) != 0) continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) break;
        const size_t start = line.find_first_not_of(' ', colon + 1);
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return "unknown CPU";
}

std::string compilerName() {
#if defined(__clang__)
    // Literal concatenation at compile time, so this names the compiler that built the bench
    // itself.
    return "clang " __clang_version__;
#elif defined(__GNUC__)
    return "GCC " __VERSION__;
#else
    return "unknown compiler";
#endif
}

}  // namespace

MachineInfo describeMachine() {
    MachineInfo info;
    info.cpuModel = cpuModelName();
    // Counts the processors online at the time of the call.
    info.cores = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    utsname names{};
    // If uname fails, kernel stays empty.
    if (uname(&names) == 0) info.kernel = std::string(names.sysname) + " " + names.release + " " + names.machine;
    info.compiler = compilerName();
    const VoicePath path = configuredVoicePath();
    info.voicePath = std::string(voicePathName(path));
    const char* forced = std::getenv("VELMORA_VOICE_PATH");
    // Counted as forced only when the variable is set and names the very path that was configured;
    // a variable naming another path counts as not forced.
    info.voicePathForced = forced != nullptr && voicePathNamed(forced) == path;
    return info;
}
