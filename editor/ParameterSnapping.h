// What a control shows for a parameter value: switch parameters snap to their positions, so a
// value between two positions shows the position the engine plays. Continuous parameters are
// shown as they are. Any thread; pure.
#pragma once

#include <cstdint>

float snappedForDisplay(int32_t paramIndex, float value) noexcept;
