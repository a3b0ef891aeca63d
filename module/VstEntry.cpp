// The module's entry point, exported twice: as VSTPluginMain and, for hosts that look for the
// older name, as main. Linked only into Velmora.so. Called on the host's thread that loads
// the plug-in. The one place that knows both the plug-in object and its editor: the plug-in
// sees the editor only as an AEffEditor.
#include <memory>

#include "editor/VelmGui.h"
#include "plugin/VelmVST2.h"

extern "C" {

__attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback audioMaster) {
    // A host that reports no VST version is older than VST 2: refuse to start.
    if (audioMaster == nullptr || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    try {
        auto plugin = std::make_unique<VelmVST2>(audioMaster);
        // The editor registers itself with the plug-in, which then owns it and announces it.
        // Building it costs no image and no window: those come when the host opens it.
        new VelmGui(plugin.get());
        return plugin.release()->getAeffect();
    } catch (...) {
        // No exception may cross into the host.
        return nullptr;
    }
}

__attribute__((visibility("default"), alias("VSTPluginMain"))) AEffect* vstLegacyMain(audioMasterCallback)
    __asm__("main");

}  // extern "C"
