// A VST 2.4 plug-in module (a shared object) loaded into this process, and the factory for
// its instances. Loaded and instantiated on the thread that drives the host (not the audio
// thread). The library stays loaded until the module and every instance made from it are
// gone, since each instance holds the module.
#pragma once

#include <memory>
#include <string>

#include "host/HostOptions.h"
#include "vst/aeffectx.h"

class VstInstance;

class VstModule : public std::enable_shared_from_this<VstModule> {
public:
    using EntryPoint = AEffect* (*)(audioMasterCallback);

    // Loads the module at `path`. On failure returns null and sets `error` to a text that
    // names the path and the reason: missing file, not a shared object, no entry point.
    static std::shared_ptr<VstModule> load(const std::string& path, std::string& error);

    ~VstModule();
    VstModule(const VstModule&) = delete;
    VstModule& operator=(const VstModule&) = delete;

    // Calls the entry point with a host that answers as `options` say. On failure returns
    // null and sets `error`: the entry point returned no effect, or an effect with a bad
    // magic number.
    std::unique_ptr<VstInstance> instantiate(std::string& error, const HostOptions& options = {});

    const std::string& path() const noexcept { return path_; }
    // "VSTPluginMain", or "main" for modules that export only the older name.
    const std::string& entryPointName() const noexcept { return entryPointName_; }

private:
    VstModule(std::string path, void* handle, EntryPoint entry, std::string entryName);

    std::string path_;
    void* handle_ = nullptr;
    EntryPoint entry_ = nullptr;
    std::string entryPointName_;
    // Set when an entry point handed back something that is not an effect: its code may
    // still run, so the library is never unloaded.
    bool keepLoaded_ = false;
};
