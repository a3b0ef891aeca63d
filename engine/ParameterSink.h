// Where the engine sends parameter changes of its own (learned controllers, chord-write
// switching itself off): the plug-in object, which stores the value, records it as the last
// changed parameter and tells the editor. Called on the audio thread.
#pragma once

#include <cstdint>

class ParameterSink {
public:
    virtual void setParameter(int32_t index, float value) = 0;

protected:
    ~ParameterSink() = default;
};
