// Shared objects that look like plug-ins but are not usable, each built with one define:
// BROKEN_RETURNS_NULL (entry point always refuses), BROKEN_BAD_MAGIC (entry point returns a
// structure without the effect magic), BROKEN_NO_ENTRY (no entry point at all).
#include "vst/aeffectx.h"

#if defined(BROKEN_RETURNS_NULL)
extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback) {
    return nullptr;
}
#elif defined(BROKEN_BAD_MAGIC)
namespace {
AEffect notAnEffect{};
}
extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback) {
    notAnEffect.magic = CCONST('N', 'o', 'p', 'e');
    return &notAnEffect;
}
#elif defined(BROKEN_NO_ENTRY)
extern "C" __attribute__((visibility("default"))) int brokenModuleMarker() { return 42; }
#else
#error "choose a kind of broken module"
#endif
