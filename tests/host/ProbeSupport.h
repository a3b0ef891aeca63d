// Loading the probe plug-in in a test and reading what it logged. Test thread only.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProbeProtocol.h"
#include "host/VstInstance.h"
#include "host/VstModule.h"

struct LoadedProbe {
    std::shared_ptr<VstModule> module;
    std::unique_ptr<VstInstance> instance;
    const probe::Log* log = nullptr;
};

inline LoadedProbe loadProbe(const HostOptions& options = {}, const std::string& path = VELMORA_PROBE_PATH) {
    LoadedProbe loaded;
    std::string error;
    loaded.module = VstModule::load(path, error);
    if (!loaded.module) {
        ADD_FAILURE() << error;
        return loaded;
    }
    loaded.instance = loaded.module->instantiate(error, options);
    if (!loaded.instance) {
        ADD_FAILURE() << error;
        return loaded;
    }
    loaded.instance->dispatch(effVendorSpecific, probe::kVendorIndex, probe::kGetLog, &loaded.log);
    if (loaded.log == nullptr) ADD_FAILURE() << "the probe gave no log";
    return loaded;
}

// The probe makes one request to its host and returns the answer.
inline VstIntPtr askHostFromProbe(VstInstance& instance, probe::HostCall call) {
    instance.dispatch(effVendorSpecific, probe::kVendorIndex, probe::kCallHost, &call);
    return call.result;
}

inline std::vector<VstInt32> loggedOpcodes(const probe::Log& log) {
    std::vector<VstInt32> opcodes;
    for (int i = 0; i < log.callCount; ++i) opcodes.push_back(log.calls[i].opcode);
    return opcodes;
}
