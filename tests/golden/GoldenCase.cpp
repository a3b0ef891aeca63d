// The reference renders; see GoldenCase.h.
#include "GoldenCase.h"

#include <cmath>

#include "params/ParamIndex.h"

namespace {

// Turns panel position k of a switch with `max` steps into its normalised setting; for example,
// position(3, 5) is 0.6.
constexpr float position(int k, int max) { return static_cast<float>(k) / static_cast<float>(max); }

// Turns seconds into a frame index, rounded to the nearest frame; at 48000 Hz, 0.8 s is 38400
// frames.
int64_t at(double seconds, double rate) { return static_cast<int64_t>(std::llround(seconds * rate)); }

// Adds a note-on and a note-off on channel 0 for each key, all sharing one start and one end time;
// events go in key order, with each on followed by its off, not sorted by frame.
void chord(GoldenCase& c, std::initializer_list<int> keys, double onSeconds, double offSeconds, int velocity = 100) {
    for (int key : keys) {
        c.events.push_back({at(onSeconds, c.sampleRateHz), noteOnBytes(0, key, velocity)});
        c.events.push_back({at(offSeconds, c.sampleRateHz), noteOffBytes(0, key)});
    }
}

GoldenCase initChord() {
    GoldenCase c;
    c.name = "InitChord";
    c.frames = at(0.6, c.sampleRateHz);
    chord(c, {48, 55, 60, 64}, 0.0, 0.4);
    return c;
}

// The bench's heavy patch on 16 notes.
GoldenCase heavyPoly() {
    GoldenCase c;
    c.name = "HeavyPoly16";
    c.frames = at(0.7, c.sampleRateHz);
    c.settings = {
        {param::dcosaw, position(3, 5)},   {param::dcopulse, position(3, 3)},     {param::dcosub, position(3, 5)},
        {param::dcosublevel, position(3, 3)}, {param::dconoiselevel, position(1, 3)}, {param::dcopwm, 0.5f},
        {param::dcopwmrate, 0.5f},         {param::vcffreq, 0.55f},              {param::vcfreso, 0.8f},
        {param::dcoenvdepth, 0.3f},        {param::vcfenv, 0.6f},                {param::dcolfo, 0.2f},
        {param::vcflfo, 0.4f},             {param::lforate, 0.75f},              {param::envt1, 0.3f},
        {param::envl1, 1.0f},              {param::envt2, 0.4f},                 {param::envl2, 0.7f},
        {param::envt3, 0.5f},              {param::envl3, 0.6f},                 {param::envt4, 0.4f},
        {param::chorusenabled, 1.0f},      {param::chorusrate, 0.5f},
    };
    // Sixteen keys, three semitones apart, from 36 up to 81.
    std::initializer_list<int> keys = {36, 39, 42, 45, 48, 51, 54, 57, 60, 63, 66, 69, 72, 75, 78, 81};
    chord(c, keys, 0.0, 0.5);
    return c;
}

// Mono mode, legato portamento: overlapping keys glide on one voice without a new attack.
GoldenCase monoLegato() {
    GoldenCase c;
    c.name = "MonoLegatoGlide";
    c.frames = at(1.2, c.sampleRateHz);
    c.settings = {{param::monopoly, 0.0f}, {param::portamode, 1.0f}, {param::portatime, 0.4f},
                  {param::dcosaw, position(2, 5)}, {param::vcffreq, 0.6f}, {param::vcfreso, 0.5f},
                  {param::vcfkeyfollow, 0.8f}, {param::envkeyfollow, 0.5f}};
    const int keys[] = {45, 52, 57, 60, 64, 57, 50, 45};
    // Each key lasts 0.13 s but the next starts 0.12 s later, so neighbours overlap by 0.01 s.
    // Velocities climb from 90 to 97, and the last note-off lands at 0.97 s, inside the 1.2 s
    // render.
    for (int i = 0; i < 8; ++i) {
        c.events.push_back({at(0.12 * i, c.sampleRateHz), noteOnBytes(0, keys[i], 90 + i)});
        c.events.push_back({at(0.12 * i + 0.13, c.sampleRateHz), noteOffBytes(0, keys[i])});
    }
    return c;
}

// Chord write records a chord; chord mode plays it from two keys, with portamento mode 0.
GoldenCase chordMode() {
    GoldenCase c;
    c.name = "ChordMemory";
    c.frames = at(1.0, c.sampleRateHz);
    c.settings = {{param::chordmemory, 1.0f}, {param::portatime, 0.2f}, {param::dcosaw, position(1, 5)},
                  {param::dcopulse, position(1, 3)}};
    // The three keys are held for only 0.01 s, and chord mode is switched on at 0.05 s, after they
    // are released.
    chord(c, {60, 63, 67}, 0.0, 0.01);
    c.automation.push_back({at(0.05, c.sampleRateHz), param::chordmode, 1.0f});
    chord(c, {48}, 0.1, 0.45, 110);
    chord(c, {53}, 0.5, 0.85, 70);
    return c;
}

// Resonance at its top while the cutoff is swept by automation under a noisy saw.
GoldenCase resonanceSweep() {
    GoldenCase c;
    c.name = "ResonanceSweep";
    c.frames = at(0.8, c.sampleRateHz);
    c.settings = {{param::vcfreso, 1.0f}, {param::dcosaw, position(1, 5)}, {param::dconoiselevel, position(2, 3)},
                  {param::vcfenv, 0.5f}, {param::envt1, 0.2f}, {param::envl1, 0.8f}, {param::envt2, 0.3f},
                  {param::envl2, 0.4f}, {param::envl3, 0.4f}};
    // One automation point every 512 frames. The cutoff rises in steps from 0.1 toward 0.9 without
    // reaching it, since the last point lies before the end.
    for (int b = 0; b * 512 < c.frames; ++b) {
        // At frame 0 the cutoff is 0.1; halfway through the render it is 0.5.
        const float cutoff = 0.1f + 0.8f * static_cast<float>(b * 512) / static_cast<float>(c.frames);
        c.automation.push_back({b * 512, param::vcffreq, cutoff});
    }
    chord(c, {41, 65}, 0.0, 0.7);
    return c;
}

// Saw mode k with pulse mode k mod 4 and sub mode k at full level, pulse width swept by its
// LFO: six cases reach every saw, pulse and sub mode.
GoldenCase oscillatorModes(int k) {
    GoldenCase c;
    c.name = "OscillatorModes" + std::to_string(k);
    c.frames = at(0.4, c.sampleRateHz);
    // For k = 0 to 5, saw and sub take positions 0 to 5 of 5, while pulse and range wrap with k %
    // 4, so k = 4 and k = 5 repeat positions 0 and 1.
    c.settings = {{param::dcosaw, position(k, 5)}, {param::dcopulse, position(k % 4, 3)},
                  {param::dcosub, position(k, 5)}, {param::dcosublevel, position(3, 3)},
                  {param::dcopwm, 0.6f}, {param::dcopwmrate, 0.6f}, {param::dcorange, position(k % 4, 3)}};
    chord(c, {45, 69}, 0.0, 0.3);
    return c;
}

// 48 kHz in blocks of 100: bend, mod-wheel vibrato, aftertouch on pitch, cutoff and level,
// the sustain pedal, and events inside blocks.
GoldenCase controllers() {
    GoldenCase c;
    c.name = "Controllers48k";
    c.sampleRateHz = 48000.0;
    // Blocks of 100 frames put block boundaries at other frames than the 512-frame cases do.
    c.blockFrames = 100;
    c.frames = at(0.8, c.sampleRateHz);
    c.settings = {{param::aftertouchenabled, 1.0f}, {param::dcoafterdepth, 0.6f}, {param::vcfafterdepth, 0.7f},
                  {param::vcaafterdepth, 0.5f}, {param::benderrange, position(7, 12)}, {param::lforate, 0.6f},
                  {param::lfodelay, 0.3f}, {param::dcosaw, position(4, 5)}};
    c.events.push_back({at(0.0, c.sampleRateHz), noteOnBytes(0, 57, 100)});
    c.events.push_back({at(0.05, c.sampleRateHz), noteOnBytes(0, 64, 80)});
    // Control change 64 at 127 holds the sustain pedal, so key 57's note-off at 0.3 s comes while
    // the pedal is down; the pedal is let go at 0.5 s.
    c.events.push_back({at(0.1, c.sampleRateHz), {0xB0, 64, 127}});
    c.events.push_back({at(0.3, c.sampleRateHz), noteOffBytes(0, 57)});
    c.events.push_back({at(0.5, c.sampleRateHz), {0xB0, 64, 0}});
    c.events.push_back({at(0.55, c.sampleRateHz), noteOffBytes(0, 64)});
    // Forty rounds, 0.015 s apart from 0.003 s on: a pitch bend, a controller 1 change 7 frames
    // later, and channel pressure 13 frames later.
    for (int i = 0; i < 40; ++i) {
        const int64_t frame = at(0.015 * i + 0.003, c.sampleRateHz);
        // The bend's high byte runs from 64 to 119, so it is centred or upward only; for i = 3 it
        // is 79.
        c.events.push_back({frame, {0xE0, 0, static_cast<uint8_t>(64 + (i * 5) % 60)}});
        c.events.push_back({frame + 7, {0xB0, 1, static_cast<uint8_t>((i * 3) % 128)}});
        c.events.push_back({frame + 13, {0xD0, static_cast<uint8_t>((i * 11) % 128), 0}});
    }
    return c;
}

// 96 kHz: the one-pole high-passes (switched halfway), velocity routings of the envelope,
// retriggered oscillator and LFO phases, key follow of the envelope and the cutoff.
GoldenCase highPassAndRouting() {
    GoldenCase c;
    c.name = "HighPassRouting96k";
    c.sampleRateHz = 96000.0;
    c.frames = at(0.6, c.sampleRateHz);
    c.settings = {{param::vcfhpf, position(3, 3)}, {param::dcoenvmode, position(2, 3)}, {param::dcoenvdepth, 0.5f},
                  {param::vcfenvmode, position(3, 3)}, {param::vcfenv, 0.4f}, {param::vcaenv, position(2, 3)},
                  {param::retrigdco, 1.0f}, {param::retriglfo, 1.0f}, {param::lforate, 0.5f},
                  {param::dcolfo, 0.3f}, {param::envkeyfollow, 1.0f}, {param::vcfkeyfollow, 1.0f},
                  {param::envt1, 0.2f}, {param::envl1, 1.0f}, {param::envt2, 0.3f}, {param::envl2, 0.5f},
                  {param::envt3, 0.4f}, {param::envl3, 0.6f}, {param::envt4, 0.3f}, {param::vcalevel, 0.7f}};
    // At 0.3 s the high-pass switch moves from position 3 to 2, just as key 52 starts at full
    // velocity.
    c.automation.push_back({at(0.3, c.sampleRateHz), param::vcfhpf, position(2, 3)});
    chord(c, {40, 76}, 0.0, 0.25, 60);
    chord(c, {52}, 0.3, 0.5, 127);
    return c;
}

// Flat high-pass and bass boost at 44.1 kHz in blocks of 1000, longer than the chorus sweep.
GoldenCase bassBoostChorus() {
    GoldenCase c;
    c.name = "BassBoostChorus";
    // Blocks of 1000 frames, with the high-pass switch moved from position 0 to 1 at 0.4 s.
    c.blockFrames = 1000;
    c.frames = at(0.8, c.sampleRateHz);
    c.settings = {{param::vcfhpf, position(0, 3)}, {param::chorusenabled, 1.0f}, {param::chorusrate, 0.9f},
                  {param::dcosub, position(4, 5)}, {param::dcosublevel, position(2, 3)}};
    c.automation.push_back({at(0.4, c.sampleRateHz), param::vcfhpf, position(1, 3)});
    chord(c, {33, 45, 52}, 0.0, 0.6);
    return c;
}

std::vector<GoldenCase> makeCases() {
    // Fourteen cases in all, in this order: five single cases, six oscillator-mode cases and three
    // more.
    std::vector<GoldenCase> all = {initChord(), heavyPoly(), monoLegato(), chordMode(), resonanceSweep()};
    for (int k = 0; k < 6; ++k) all.push_back(oscillatorModes(k));
    all.push_back(controllers());
    all.push_back(highPassAndRouting());
    all.push_back(bassBoostChorus());
    return all;
}

}  // namespace

const std::vector<GoldenCase>& goldenCases() {
    // Built on the first call; every later call returns the same vector.
    static const std::vector<GoldenCase> all = makeCases();
    return all;
}
