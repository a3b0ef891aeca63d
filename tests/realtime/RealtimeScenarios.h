// What the real-time tests play: note storms, every parameter automated each block, MIDI
// learn with the controllers, sustain and chord mode, blocks from 0 to 100000 frames. Each
// scenario lays out all of its blocks when it is made; setUp() prepares the plug-in and
// play() makes only the calls a host's audio thread makes (processEvents, processReplacing,
// and setParameter, which learned controllers and automation make there too).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "RealtimeDriver.h"

class Scenario {
public:
    virtual ~Scenario() = default;
    virtual std::string name() const = 0;
    virtual float sampleRate() const { return 44100.0f; }
    // Before play(): patch settings. Not part of what is checked.
    virtual void setUp(RealtimeDriver& driver) { (void)driver; }
    virtual void play(RealtimeDriver& driver) = 0;
};

std::vector<std::unique_ptr<Scenario>> realtimeScenarios();

// Every oscillator mode at its costliest, noise, resonance, envelope and LFO on pitch and
// cutoff, PWM LFO, chorus: all paths of the voice and the chorus run.
void applyHeavyPatch(VelmVST2& plugin);
