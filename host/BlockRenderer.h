// Plays an event timeline through a resumed instance block by block, the way a DAW's audio
// thread does: each block's events (none included) go in with effProcessEvents, then
// processReplacing. Used by the render tool and the tests on the thread that drives the host.
#pragma once

#include <cstdint>
#include <vector>

#include "host/EventSchedule.h"
#include "host/VstInstance.h"

class BlockRenderer {
public:
    BlockRenderer(VstInstance& instance, EventSchedule& schedule);

    // Renders the next `frames` frames (1..the instance's block size) into the instance's
    // own buffers. False when the instance refuses to process.
    bool renderBlock(int32_t frames);
    // Frames rendered so far: where the next block starts on the timeline.
    int64_t positionFrames() const noexcept { return position_; }

private:
    VstInstance& instance_;
    EventSchedule& schedule_;
    std::vector<MidiEvent> blockEvents_;
    int64_t position_ = 0;
};

// Renders `totalFrames` frames in blocks of the instance's block size (the last one shorter)
// and returns every output channel whole. Empty when the instance refuses a block.
std::vector<std::vector<float>> renderAll(VstInstance& instance, EventSchedule& schedule, int64_t totalFrames);
