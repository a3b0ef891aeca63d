// The machine a report was measured on: CPU model, cores, kernel, compiler of this build, and
// the voice path it gives Velmora.
// Read once on the main thread.
#pragma once

#include <string>

struct MachineInfo {
    std::string cpuModel;
    int cores = 0;
    std::string kernel;
    std::string compiler;
    // The path this build of Velmora renders its voices with here (a module built from
    // the same tree follows the same rule), and whether VELMORA_VOICE_PATH chose it.
    std::string voicePath;
    bool voicePathForced = false;
};

MachineInfo describeMachine();
