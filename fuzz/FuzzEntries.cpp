#include "FuzzEntries.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "plugin/VelmVST2.h"
#include "patch/HostChunk.h"
#include "patch/PatchPath.h"
#include "patch/PatchReader.h"
#include "patch/PatchWriter.h"

namespace {

VstIntPtr VSTCALLBACK fuzzHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// One instance for the whole run: building the engine per input would drown the parsing.
VelmVST2& sharedPlugin() {
    static VelmVST2* plugin = new VelmVST2(fuzzHost);
    return *plugin;
}

// Every parameter's name and display text, as a host would ask after a restore.
void showEveryParameter(VelmVST2& plugin) {
    for (VstInt32 index = 0; index < param::kNumHostParams; ++index) {
        char name[64] = {};
        char text[64] = {};
        plugin.getParameterName(index, name);
        plugin.getParameterDisplay(index, text);
        if (std::memchr(text, '\0', sizeof(text)) == nullptr) __builtin_trap();
    }
}

}  // namespace

int fuzzPatchReader(const uint8_t* data, size_t size) {
    PatchValues values{};
    if (readPatchText({data, size}, values)) {
        // Whatever was read can be written again.
        (void)writePatchText(values);
    }
    char folder[256];
    char name[256];
    folder[0] = name[0] = '\0';
    splitPatchPath(std::string_view(reinterpret_cast<const char*>(data), size), folder, name);
    return 0;
}

int fuzzSetChunk(const uint8_t* data, size_t size) {
    VelmVST2& plugin = sharedPlugin();
    std::vector<uint8_t> chunk(data, data + size);
    plugin.setChunk(chunk.empty() ? nullptr : chunk.data(), static_cast<VstInt32>(chunk.size()));
    void* written = nullptr;
    if (plugin.getChunk(&written) != static_cast<VstInt32>(kChunkSize) || written == nullptr) __builtin_trap();
    showEveryParameter(plugin);
    return 0;
}

int fuzzImportSysex(const uint8_t* data, size_t size) {
    VelmVST2& plugin = sharedPlugin();
    plugin.importSysexBytes({data, size});
    showEveryParameter(plugin);
    return 0;
}
