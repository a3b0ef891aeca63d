// Checks what "16 voices" means for a module: whether each of 16 held notes still sounds on
// its own once the other 15 are released. A module that steals voices below 16 notes, or
// plays fewer, fails for the notes it dropped. Main thread.
#pragma once

#include <string>
#include <vector>

#include "host/VstModule.h"

struct VoiceCheckResult {
    bool ok = false;
    std::string error;
    int notes = 0;     // held together
    int sounding = 0;  // of them, still audible alone after the others' release
    double silentRms = 0.0;  // level after releasing every note: what "not sounding" is
    std::vector<int> droppedKeys;
};

// Every instance is fresh and keeps the module's default patch.
VoiceCheckResult checkHeldVoices(VstModule& module, const std::vector<int>& keys);
