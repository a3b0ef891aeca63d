// Test-name helpers for suites parametrised over the real-time scenarios. Test thread.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "RealtimeScenarios.h"

inline size_t scenarioCount() { return realtimeScenarios().size(); }

inline std::string scenarioName(const testing::TestParamInfo<size_t>& info) {
    return realtimeScenarios()[info.param]->name();
}
