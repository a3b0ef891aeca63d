// Block processing and the per-segment update of the engine. Audio thread, except where a
// function says otherwise.
#include "engine/SynthEngine.h"

#include "params/SaturatingConversion.h"
#include "voice/tables/WaveTables.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

// Host rates outside this range (0, negative, NaN from a careless host) would turn every
// increment into Inf or NaN; the engine keeps to the nearest usable rate instead.
constexpr double kLowestSampleRate = 1000.0;
constexpr double kHighestSampleRate = 1536000.0;

double usableSampleRate(float hostRate) noexcept {
    const double rate = static_cast<double>(hostRate);
    if (!(rate == rate)) return 44100.0;
    return std::clamp(rate, kLowestSampleRate, kHighestSampleRate);
}

// Controller values reach the engine rounded to single precision, held as doubles.
double roundedToFloat(double value) noexcept {
    return static_cast<double>(static_cast<float>(value));
}

}  // namespace

SynthEngine::SynthEngine(const ParameterValues& parameterValues, ParameterSink& parameterSink)
    : values(parameterValues), sink(parameterSink) {
    useVoicePath(configuredVoicePath());
    wideBandMaps();  // built here, before any audio
    publishChordMemory();
    reset();
}

void SynthEngine::storeEvents(std::span<const BlockEvent> newEvents) noexcept {
    events.store(newEvents);
}

ChordMemory SynthEngine::currentChordMemory() const {
    if (chordMailbox.generation() != chordGenerationTaken.load(std::memory_order_acquire)) {
        return chordMailbox.latest();
    }
    ChordMemory memory;
    memory.count = publishedChordCount.load(std::memory_order_relaxed);
    for (size_t i = 0; i < memory.notes.size(); ++i) {
        memory.notes[i] = publishedChordNotes[i].load(std::memory_order_relaxed);
    }
    return memory;
}

void SynthEngine::setChordMemory(const ChordMemory& memory) noexcept {
    chord = memory;
    publishChordMemory();
}

void SynthEngine::publishChordMemory() noexcept {
    publishedChordCount.store(chord.count, std::memory_order_relaxed);
    for (size_t i = 0; i < chord.notes.size(); ++i) {
        publishedChordNotes[i].store(chord.notes[i], std::memory_order_relaxed);
    }
}

// Requests from other threads, oldest kind first: a patch load releases its notes before its
// chord memory replaces the old one, so the chord voices of the old memory are released.
void SynthEngine::takePostedRequests() noexcept {
    const uint32_t requested = allNotesOffRequests.load(std::memory_order_acquire);
    if (requested != allNotesOffHandled) {
        allNotesOffHandled = requested;
        allNotesOff();
    }
    uint32_t taken = chordGenerationTaken.load(std::memory_order_relaxed);
    ChordMemory posted;
    if (chordMailbox.tryTake(taken, posted)) {
        setChordMemory(posted);
        chordGenerationTaken.store(taken, std::memory_order_release);
    }
}

// The first block's events at offset 0 come before its first segment. So that they play in
// the patch's mode (a chord at the very start would otherwise glide on one mono voice, or be
// released at once by a chord-mode change), the play mode and the chord switches are taken
// from the patch before the first event.
void SynthEngine::takeInitialPlayState() noexcept {
    playStateTaken = true;
    playMode = truncateSaturating(values.get(param::monopoly)) >= 1 ? kPoly : kMono;
    previousPlayMode = playMode;
    parameters[param::chordmemory] = values.get(param::chordmemory);
    parameters[param::chordmode] = values.get(param::chordmode);
}

void SynthEngine::processBlock(float* left, float* right, int32_t frames, float hostSampleRate) noexcept {
    if (!playStateTaken) takeInitialPlayState();
    takePostedRequests();
    frames = std::max(frames, 0);
    sampleRate = usableSampleRate(hostSampleRate);
    std::fill_n(left, frames, 0.0f);
    std::fill_n(right, frames, 0.0f);

    int32_t done = 0;
    for (const BlockEvent& event : events.events()) {
        // An offset at or past the end of the block is handled at its end.
        const int32_t gap = std::min(event.deltaFrames, frames) - done;
        if (gap > 0) {
            renderSegment(left + done, right + done, gap);
            done += gap;
        }
        handleMidiMessage(event.status & 0x0F, event.status & 0xF0, event.data1 & 0x7F, event.data2 & 0x7F);
    }
    if (done != frames) renderSegment(left + done, right + done, frames - done);

    applyMasterGainAndMeasureSilence(left, right, frames);
    events.clear();
    const int32_t activity = midiActivityFrames.load(std::memory_order_relaxed);
    if (activity > 0) midiActivityFrames.store(activity - frames, std::memory_order_relaxed);
}

// The master gain is 2·s², s the master volume smoothed a tenth of the way once per block.
// A block whose signed sample sum stays below 0.0001 counts as silent.
void SynthEngine::applyMasterGainAndMeasureSilence(float* left, float* right, int32_t frames) noexcept {
    stepTenth(masterSmoother, values.get(param::volume));
    const float s = static_cast<float>(masterSmoother.value);
    const float gain = 2.0f * s * s;
    float sum = 0.0f;
    for (int32_t i = 0; i < frames; ++i) {
        left[i] *= gain;
        right[i] *= gain;
        sum += left[i];
        sum += right[i];
    }
    if (std::fabs(sum) < 0.0001f) {
        idleFrames = static_cast<int32_t>(
            std::min<int64_t>(static_cast<int64_t>(idleFrames) + frames, std::numeric_limits<int32_t>::max()));
    }
}

void SynthEngine::renderSegment(float* left, float* right, int32_t frames) noexcept {
    while (frames > 0) {
        const int32_t part = std::min(frames, kMaxSegmentFrames);
        renderSegmentPart(left, right, part);
        left += part;
        right += part;
        frames -= part;
    }
}

void SynthEngine::renderSegmentPart(float* left, float* right, int32_t frames) noexcept {
    // Silence gate: two seconds of silent blocks since the last note-on stop all rendering.
    if (static_cast<double>(idleFrames) > 2.0 * sampleRate) return;
    for (Voice& v : voices) v.sampleRate = sampleRate;
    updateEngineState();
    renderVoices(left, right, frames);
}

// Parameters, controllers, pedal, portamento and play mode, in this order; a change of play
// mode or chord mode releases the notes of the old mode first.
void SynthEngine::updateEngineState() noexcept {
    transferParameters(values, transferSmoothers, parameters.data());

    pitchBend = roundedToFloat(controllers.pitchBend.load(std::memory_order_relaxed) * 6.103515625e-05);
    modWheel = roundedToFloat(controllers.modWheel.load(std::memory_order_relaxed) / 127.0);
    aftertouch = roundedToFloat(controllers.aftertouch.load(std::memory_order_relaxed) / 127.0);

    previousSustain = sustain;
    sustain = controllers.sustainPedal.load(std::memory_order_relaxed) != 0 ? 1 : 0;
    if (sustain != previousSustain && sustain == 0) pedalRelease();

    portamentoTime = static_cast<double>(static_cast<float>(127.0 * values.get(param::portatime)));
    portamentoMode = truncateSaturating(values.get(param::portamode)) >= 1 ? 1 : 0;

    const float monopoly = values.get(param::monopoly);
    const float chordMode = values.get(param::chordmode);
    if (monopoly != static_cast<float>(previousPlayMode) && chordMode == 0.0f) allNotesOff();
    // A damaged value outside 0..1 is held to the nearest of the two modes.
    playMode = truncateSaturating(monopoly) >= 1 ? kPoly : kMono;
    previousPlayMode = playMode;

    if (chordMode != parameters[param::chordmode]) {
        for (int32_t note = 0; note < kNumKeys; ++note) noteOff(note, 0);
    }
    parameters[param::chordmemory] = values.get(param::chordmemory);
    parameters[param::chordmode] = chordMode;

    for (Voice& v : voices) std::copy_n(parameters.begin(), param::kNumParams, v.params);
}

bool SynthEngine::useVoicePath(VoicePath path) noexcept {
    if (!processorHas(path)) return false;
    voicePath = path;
    lanesRenderer = laneRenderer(path);
    return true;
}

// One-pole smoothing of vcffreq with a coefficient of 1/100 per sample, shared by all voices.
void SynthEngine::fillCutoffCurve(int32_t frames) noexcept {
    const double target = static_cast<double>(parameters[param::vcffreq]);
    for (int32_t i = 0; i < frames; ++i) {
        const float step = static_cast<float>((target - cutoffSmoother.value) / 100.0);
        cutoffSmoother.value = cutoffSmoother.value + static_cast<double>(step);
        cutoffSmoother.offset = -cutoffSmoother.offset;
        cutoffCurve[static_cast<size_t>(i)] = static_cast<float>(cutoffSmoother.value);
    }
}

// Voice 0 always renders first, the others when active; each takes voice 0's LFO phase as it
// stands after voice 0's segment, so all voices vibrate in step. The chorus then makes the
// summed mono voices stereo, in place.
void SynthEngine::renderVoices(float* left, float* right, int32_t frames) noexcept {
    fillCutoffCurve(frames);
    const int32_t count = playMode == kMono ? 1 : kNumVoices;
    if (!renderVoicesInLanes(left, right, frames, count)) {
        for (int32_t k = 0; k < count; ++k) {
            Voice& v = voices[static_cast<size_t>(k)];
            if (k != 0 && !v.active) continue;
            v.lfoPhase = voices[0].lfoPhase;
            handEngineValues(v);
            v.render(left, right, frames);
        }
    }
    if (parameters[param::chorusenabled] > 0.0f) {
        chorus.sampleRate = sampleRate;
        chorus.rate = chorusRateHz(parameters[param::chorusrate]);
        chorus.process(left, right, frames);
    }
}

// What every voice takes from the engine before it renders a segment.
void SynthEngine::handEngineValues(Voice& v) noexcept {
    v.portamentoTime = roundedToFloat(portamentoTime);
    v.pitchBend = roundedToFloat(pitchBend);
    v.modWheel = roundedToFloat(modWheel);
    v.aftertouch = roundedToFloat(aftertouch);
    v.cutoffCurve = cutoffCurve.data();
}

namespace {

// Voices render in lanes only when they are alike in everything the kernels take once for
// all lanes: the parameters (the engine gives every voice the same copy) and the filter
// settings that the frame chain leaves alone.
bool renderAlike(const Voice& a, const Voice& b) noexcept {
    return std::equal(std::begin(a.params), std::end(a.params), std::begin(b.params),
                      [](float x, float y) { return std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(y); }) &&
           a.vcf.vcf.mode == b.vcf.vcf.mode && a.highPass.bassBoostFilter.scale == b.highPass.bassBoostFilter.scale;
}

}  // namespace

// The same segment as the scalar loop in renderVoices, by a lane kernel: the voices that
// render are packed into consecutive lanes in voice order, and the lanes of voices after the
// first start from voice 0's LFO phase at the end of the segment, which the kernel's lane 0
// reaches by the same steps. One voice alone renders faster on its own: false, and the
// scalar loop renders it, as it does voices that are not alike.
bool SynthEngine::renderVoicesInLanes(float* left, float* right, int32_t frames, int32_t count) noexcept {
    if (lanesRenderer == nullptr) return false;
    std::array<int32_t, kNumVoices> rendering{};
    int32_t n = 0;
    for (int32_t k = 0; k < count; ++k) {
        if (k == 0 || voices[static_cast<size_t>(k)].active) rendering[static_cast<size_t>(n++)] = k;
    }
    if (n < 2) return false;
    const Voice& first = voices[0];
    if (first.vcf.vcf.mode != 0) return false;  // the kernels filter in low-pass mode
    if (first.waves != &waveTables()) return false;  // the kernels read the process-wide tables
    for (int32_t j = 1; j < n; ++j) {
        if (!renderAlike(first, voices[static_cast<size_t>(rendering[static_cast<size_t>(j)])])) return false;
    }

    std::array<Voice::SegmentValues, kNumVoices> segments;
    double laterPhase = voices[0].lfoPhase;
    lanes.count = n;
    for (int32_t j = 0; j < n; ++j) {
        Voice& v = voices[static_cast<size_t>(rendering[static_cast<size_t>(j)])];
        handEngineValues(v);
        segments[static_cast<size_t>(j)] = v.prepareSegment();
        if (j == 0) {
            for (int32_t i = 0; i < frames; ++i) laterPhase = wrapPhase(laterPhase + segments[0].lfo.lfoIncrement);
        }
        lanes.take(j, v, segments[static_cast<size_t>(j)], j == 0 ? v.lfoPhase : laterPhase);
    }
    const int32_t width = laneWidth(voicePath);
    lanes.fillSpareLanes((n + width - 1) / width * width);

    LaneJob job;
    job.lanes = &lanes;
    job.segment = &segments[0];
    job.tables = first.waves;
    job.bandMaps = &wideBandMaps();
    job.cutoffCurve = cutoffCurve.data();
    job.vcfScale = first.vcf.vcf.scale;
    job.left = left;
    job.right = right;
    job.frames = frames;
    lanesRenderer(job);
    ++laneSegments;

    for (int32_t j = 0; j < n; ++j) {
        lanes.giveBack(j, voices[static_cast<size_t>(rendering[static_cast<size_t>(j)])], segments[0], frames);
    }
    return true;
}
