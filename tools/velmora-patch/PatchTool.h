// What the velmora-patch commands share: a plug-in object without a host, at its built-in
// defaults. Main thread.
#pragma once

#include "plugin/VelmVST2.h"

inline VstIntPtr VSTCALLBACK toolHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// The plug-in at its built-in defaults: the user's installed default patch plays no part.
inline void resetToDefaults(VelmVST2& plugin) {
    plugin.InitPatch();
    plugin.synthEngine().requestChordMemory(ChordMemory{});
}
