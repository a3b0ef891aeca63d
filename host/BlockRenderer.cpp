// Block-by-block playback of an event timeline; see BlockRenderer.h.
#include "host/BlockRenderer.h"

#include <algorithm>

BlockRenderer::BlockRenderer(VstInstance& instance, EventSchedule& schedule)
    : instance_(instance), schedule_(schedule) {
    // Capacity is kept across blocks because each block clears rather than frees the vector, so a
    // block with up to 512 events does not allocate.
    blockEvents_.reserve(512);
}

bool BlockRenderer::renderBlock(int32_t frames) {
    // A block of zero or fewer frames renders nothing and counts as a refusal.
    if (frames <= 0) return false;
    blockEvents_.clear();
    schedule_.takeBlock(position_, frames, blockEvents_);
    instance_.processEvents(blockEvents_);
    if (!instance_.process(frames)) return false;
    // The position moves only after a successful process, so each block begins exactly where the
    // last one ended.
    position_ += frames;
    return true;
}

std::vector<std::vector<float>> renderAll(VstInstance& instance, EventSchedule& schedule, int64_t totalFrames) {
    // A negative output count gives no channels at all.
    std::vector<std::vector<float>> channels(static_cast<size_t>(std::max(instance.numOutputs(), 0)));
    for (auto& channel : channels) channel.reserve(static_cast<size_t>(std::max<int64_t>(totalFrames, 0)));
    BlockRenderer renderer(instance, schedule);
    // A block size below 1 is treated as 1, so the loop always makes progress.
    const int64_t blockSize = std::max(instance.blockSizeFrames(), 1);
    while (renderer.positionFrames() < totalFrames) {
        // For 1000 frames in 512-frame blocks this gives 512, then 488.
        const auto frames = static_cast<int32_t>(std::min(blockSize, totalFrames - renderer.positionFrames()));
        // One refused block throws away everything rendered before it.
        if (!renderer.renderBlock(frames)) return {};
        for (size_t c = 0; c < channels.size(); ++c) {
            // Each block's output is copied at once, before the next block renders into the same
            // buffers.
            const std::span<const float> out = instance.output(static_cast<int32_t>(c));
            channels[c].insert(channels[c].end(), out.begin(), out.end());
        }
    }
    return channels;
}
