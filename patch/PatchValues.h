// The 59 parameter slots as the patch formats see them: a plain copy of the plug-in's values
// that the readers fill and the writers read. Any thread but the audio thread.
#pragma once

#include <array>

#include "params/ParamIndex.h"

using PatchValues = std::array<float, param::kNumParams>;
