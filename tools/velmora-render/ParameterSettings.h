// Turns the --set options into parameter indices and normalised values for the loaded
// plug-in. Velmora's parameters are known by key and panel range from its parameter table;
// any other plug-in takes indices and normalised values only. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "RenderOptions.h"

struct ResolvedSetting {
    int32_t index = 0;
    float value = 0.0f;  // normalised
};

// False with a reason (for Velmora with the list of valid keys) when a key is unknown, a
// panel value lies outside its range, or an index names no parameter that holds a value.
bool resolveSettings(const std::vector<ParameterSetting>& settings, bool velmora, int32_t numParams,
                     std::vector<ResolvedSetting>& resolved, std::string& error);

// Velmora's keys with their index and panel range, several to a line.
std::string velmoraKeyList();
