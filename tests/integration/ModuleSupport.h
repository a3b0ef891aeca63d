// Loads the built module through the host library for the integration tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/VstInstance.h"
#include "host/VstModule.h"

namespace integration {

inline std::shared_ptr<VstModule> loadVelmora() {
    std::string error;
    auto module = VstModule::load(VELMORA_MODULE_PATH, error);
    EXPECT_TRUE(module) << error;
    return module;
}

inline std::unique_ptr<VstInstance> instantiate(VstModule& module, const HostOptions& options = {}) {
    std::string error;
    auto instance = module.instantiate(error, options);
    EXPECT_TRUE(instance) << error;
    return instance;
}

// Opened, at a sample rate, resumed: ready to process.
inline std::unique_ptr<VstInstance> startVelmora(VstModule& module, double sampleRate = 44100.0,
                                                 int32_t maxBlock = 512) {
    auto instance = instantiate(module);
    if (!instance) return instance;
    instance->open();
    instance->setSampleRate(sampleRate);
    instance->setBlockSize(maxBlock);
    instance->resume();
    return instance;
}

}  // namespace integration
