// Loading a plug-in module with dlopen and calling its entry point; see VstModule.h.
#include "host/VstModule.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "host/HostCallbacks.h"
#include "host/VstInstance.h"

namespace {

std::string lastDlError() {
    // dlerror yields null when no error has been recorded since it was last read. load clears it
    // before dlopen, so the text belongs to that call.
    const char* text = dlerror();
    return text != nullptr ? text : "unknown error";
}

// dlsym on a handle also searches the libraries the module depends on; only a symbol
// defined in the module itself counts as its entry point.
void* ownSymbol(void* handle, const char* name) {
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr) return nullptr;
    link_map* moduleMap = nullptr;
    // Not finding either library's link map counts as having no entry point. So does a symbol that
    // a dependency defines: a module linked against a library that exports main is refused.
    if (dlinfo(handle, RTLD_DI_LINKMAP, &moduleMap) != 0 || moduleMap == nullptr) return nullptr;
    Dl_info info{};
    link_map* symbolMap = nullptr;
    if (dladdr1(symbol, &info, reinterpret_cast<void**>(&symbolMap), RTLD_DL_LINKMAP) == 0) return nullptr;
    return symbolMap == moduleMap ? symbol : nullptr;
}

std::string hex32(VstInt32 value) {
    char text[16];
    // Eight uppercase hex digits after 0x; a magic of 255 reads 0x000000FF.
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

}  // namespace

std::shared_ptr<VstModule> VstModule::load(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be examined reads as not found.
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) {
        error = "plug-in not found: " + path;
        return nullptr;
    }
    if (!fs::is_regular_file(status)) {
        error = "plug-in is not a file: " + path;
        return nullptr;
    }
    // dlopen searches the library path for a name without a slash; an absolute path makes it
    // load exactly the file named.
    const std::string absolutePath = fs::absolute(path, ec).string();

    dlerror();
    // RTLD_NOW resolves every undefined symbol now, so a missing dependency fails here rather than
    // on first use. RTLD_LOCAL keeps the module's symbols from satisfying later loads.
    void* handle = dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        error = "cannot load " + path + " as a shared object: " + lastDlError();
        return nullptr;
    }

    // VSTPluginMain is preferred. main is tried only when the module itself defines no
    // VSTPluginMain, and the name found is kept for entryPointName().
    std::string entryName = "VSTPluginMain";
    void* entry = ownSymbol(handle, entryName.c_str());
    if (entry == nullptr) {
        entryName = "main";
        entry = ownSymbol(handle, entryName.c_str());
    }
    if (entry == nullptr) {
        dlclose(handle);
        error = path + " is not a VST 2.4 plug-in: it exports neither VSTPluginMain nor main";
        return nullptr;
    }
    // The constructor is private, so the shared_ptr is built from new. instantiate relies on the
    // module being owned by a shared_ptr for shared_from_this.
    return std::shared_ptr<VstModule>(
        new VstModule(path, handle, reinterpret_cast<EntryPoint>(entry), std::move(entryName)));
}

VstModule::VstModule(std::string path, void* handle, EntryPoint entry, std::string entryName)
    : path_(std::move(path)), handle_(handle), entry_(entry), entryPointName_(std::move(entryName)) {}

VstModule::~VstModule() {
    // A module marked keepLoaded_ leaves its library mapped for the rest of the process.
    if (handle_ != nullptr && !keepLoaded_) dlclose(handle_);
}

std::unique_ptr<VstInstance> VstModule::instantiate(std::string& error, const HostOptions& options) {
    auto host = std::make_unique<HostCallbacks>(options);
    AEffect* effect = nullptr;
    {
        HostCallbacks::ConstructionScope construction(*host);
        // The entry point runs inside the host's ConstructionScope, which ends with this block
        // whether or not an effect comes back.
        effect = entry_(&HostCallbacks::callback);
        if (effect == nullptr) {
            error = "the entry point of " + path_ + " returned no effect (the plug-in refused to start)";
            return nullptr;
        }
        if (effect->magic != kEffectMagic) {
            keepLoaded_ = true;
            error = "the entry point of " + path_ + " returned an effect with bad magic " +
                    hex32(effect->magic) + " (expected " + hex32(kEffectMagic) + ")";
            return nullptr;
        }
        if (effect->dispatcher == nullptr) {
            keepLoaded_ = true;
            error = "the entry point of " + path_ + " returned an effect without a dispatcher";
            return nullptr;
        }
        if (!host->attach(effect)) {
            // The effect passed its checks but has no host record, so effClose is sent to let it
            // delete itself before the error is returned.
            effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
            error = "too many plug-in instances are open to start another from " + path_;
            return nullptr;
        }
    }
    // The instance holds the module and takes over the host, which is already attached to the
    // effect.
    return std::unique_ptr<VstInstance>(new VstInstance(shared_from_this(), effect, std::move(host)));
}
