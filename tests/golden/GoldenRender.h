// Renders a reference case through the built module, loaded by host/ as a DAW loads it.
// Test thread.
#pragma once

#include <string>
#include <vector>

#include "GoldenCase.h"
#include "host/VstModule.h"

struct GoldenRender {
    std::vector<float> left;
    std::vector<float> right;
};

// Every parameter starts at its table default, whatever patch the plug-in loaded, then the
// case's settings apply. False with a reason when the module does not play.
bool renderCase(VstModule& module, const GoldenCase& c, GoldenRender& out, std::string& error);
