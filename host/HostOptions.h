// What the host answers a plug-in before the plug-in is told otherwise. Chosen per
// instantiation by the code that loads a module.
#pragma once

#include "vst/aeffectx.h"

struct HostOptions {
    // Answer to audioMasterVersion. 0 plays a pre-VST 2 host, which a VST 2.4 plug-in refuses.
    VstIntPtr vstVersion = kVstVersion;
    // Reported by audioMasterGetSampleRate / GetBlockSize and the time info until the
    // instance sends effSetSampleRate / effSetBlockSize.
    double sampleRateHz = 44100.0;
    int32_t blockSizeFrames = 512;
    double tempoBpm = 120.0;
};
