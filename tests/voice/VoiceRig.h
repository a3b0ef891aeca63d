// Drives a Voice as the engine does: the default patch's parameter copy, a steady cutoff
// curve, controller values and fixed-size segments. Test code only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "params/ParamIndex.h"
#include "voice/Voice.h"

struct VoiceRig {
    std::unique_ptr<Voice> voice = std::make_unique<Voice>();
    std::vector<float> curve = std::vector<float>(44100, 1.0f);  // smoothed vcffreq
    int32_t segmentFrames = 256;

    explicit VoiceRig(double sampleRate = 44100.0) {
        Voice& v = *voice;
        v.sampleRate = sampleRate;
        std::fill(std::begin(v.params), std::end(v.params), 0.0f);
        v.params[param::dcorange] = 2.0f;
        v.params[param::dcosaw] = 1.0f;
        v.params[param::vcffreq] = 1.0f;
        v.params[param::vcaenv] = 1.0f;
        v.params[param::benderrange] = 12.0f;
        v.pitchBend = 0.5;
        v.cutoffCurve = curve.data();
    }

    // For pitch measurements: the note's own octave, no high-pass shaping.
    VoiceRig& plain() { return set(param::dcorange, 1.0f).set(param::vcfhpf, 1.0f); }

    VoiceRig& set(int index, float value) {
        voice->params[index] = value;
        return *this;
    }

    // Renders into fresh buffers and returns the left channel; empty if the channels differ
    // (a voice is mono), which makes every measurement on it fail.
    std::vector<float> render(int64_t frames) {
        std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
        for (int64_t at = 0; at < frames; at += segmentFrames) {
            const auto n = static_cast<int32_t>(std::min<int64_t>(segmentFrames, frames - at));
            voice->render(left.data() + at, right.data() + at, n);
        }
        if (left != right) left.clear();
        return left;
    }

    std::vector<float> seconds(double s) {
        return render(static_cast<int64_t>(s * voice->sampleRate));
    }
};
