// Rendering of a reference case; see GoldenRender.h.
#include "GoldenRender.h"

#include <algorithm>

#include "host/EventSchedule.h"
#include "host/VstInstance.h"
#include "params/ParamTable.h"

// Each case gets a fresh instance at its own rate and block size, so no state carries over from an
// earlier case.
bool renderCase(VstModule& module, const GoldenCase& c, GoldenRender& out, std::string& error) {
    HostOptions options;
    options.sampleRateHz = c.sampleRateHz;
    options.blockSizeFrames = c.blockFrames;
    std::unique_ptr<VstInstance> plugin = module.instantiate(error, options);
    if (!plugin) return false;
    plugin->open();
    plugin->setSampleRate(c.sampleRateHz);
    plugin->setBlockSize(c.blockFrames);
    // Defaults are set first and the case's settings second, so a setting overrides its default.
    // Both happen before resume.
    for (const ParamInfo& row : ParamTable) plugin->setParameter(row.index, toNormalised(row, row.defaultValue));
    for (const auto& [index, value] : c.settings) plugin->setParameter(index, value);
    plugin->resume();

    EventSchedule schedule(c.events);
    std::vector<MidiEvent> blockEvents;
    size_t nextAutomation = 0;
    out.left.clear();
    out.right.clear();
    for (int64_t position = 0; position < c.frames;) {
        // The last block is shortened to what remains. For example, 1000 frames in blocks of 512
        // are rendered as 512 and then 488.
        const auto frames = static_cast<int32_t>(std::min<int64_t>(c.blockFrames, c.frames - position));
        // An automation entry is sent before the block whose range contains its frame, so the list
        // must be sorted by frame. With blocks of 512, an entry at frame 600 is sent before the
        // second block.
        while (nextAutomation < c.automation.size() && c.automation[nextAutomation].frame < position + frames) {
            plugin->setParameter(c.automation[nextAutomation].index, c.automation[nextAutomation].value);
            ++nextAutomation;
        }
        blockEvents.clear();
        // takeBlock gives offsets relative to position, and the events are handed over before the
        // block is processed.
        schedule.takeBlock(position, frames, blockEvents);
        plugin->processEvents(blockEvents);
        if (!plugin->process(frames)) {
            error = "the plug-in refused a block";
            return false;
        }
        const std::span<const float> left = plugin->output(0);
        const std::span<const float> right = plugin->output(1);
        // Appending every block's output makes each channel hold exactly c.frames samples when all
        // blocks succeed.
        out.left.insert(out.left.end(), left.begin(), left.end());
        out.right.insert(out.right.end(), right.begin(), right.end());
        position += frames;
    }
    plugin->close();
    return true;
}
