// The voice envelope: four times, three levels and key follow. Coefficients are computed
// once per segment; the stage machine steps once per frame, after the VCA. Called by
// Voice::render (audio thread).
#pragma once

#include <array>
#include <cstdint>

// Values of envStage.
namespace envstage {
inline constexpr int32_t idle = -1;      // never started: the level stands still
inline constexpr int32_t start = 0;      // one frame before the attack
inline constexpr int32_t attack = 1;     // straight line up to 1.25 × L1
inline constexpr int32_t peak = 2;       // one frame at the peak
inline constexpr int32_t towardsL2 = 3;  // straight line to L2
inline constexpr int32_t sustain = 4;    // exponential approach to L3 while the key is held
inline constexpr int32_t release = 5;    // exponential approach to 0
}  // namespace envstage

// Per-sample step of a segment whose time parameter is `timeValue` (0..1):
// 1 / (T × sampleRate + 1), T from the envelope time table. A straight segment moving by it
// covers a level distance of 1 in T × sampleRate + 1 samples. The index is
// trunc(timeValue × 127) taken in double, limited to 1..127. Shared with the LFO delay.
float timeCoefficient(const std::array<double, 128>& envTimes, float timeValue,
                      double sampleRate) noexcept;

// Envelope coefficients, levels and routing of one segment.
struct Envelope {
    double cAttack = 0.0;
    double cRise = 0.0;
    double cFall = 0.0;
    double cSustain = 0.0;
    double cRelease = 0.0;
    float envl1 = 0.0f;
    float envl2 = 0.0f;
    float envl3 = 0.0f;
    int32_t dcoMode = 0;  // dcoenvmode, vcfenvmode, vcaenv as switch positions
    int32_t vcfMode = 0;
    int32_t vcaMode = 0;
    double dcoDepthSquared = 0.0;  // dcoenvdepth²

    // One frame of the stage machine. The levels are single precision; the sustain and
    // release subtract 1e-7 per frame so that the release reaches exactly 0.
    void advance(int32_t& stage, float& level, double denormalOffset) const noexcept {
        switch (stage) {
            case envstage::start:
                stage = envstage::attack;  // a restart attacks from the level it has
                break;
            case envstage::attack: {
                level = static_cast<float>(level + cAttack);
                const double peakLevel = 1.25 * envl1;
                if (level > peakLevel) {
                    level = static_cast<float>(peakLevel);
                    stage = envstage::peak;
                }
                break;
            }
            case envstage::peak:
                stage = envstage::towardsL2;
                break;
            case envstage::towardsL2:
                // The direction follows the parameters, not the level reached.
                if (envl1 >= envl2) {
                    level = static_cast<float>(level - cFall);
                    if (level < envl2) {
                        level = envl2;
                        stage = envstage::sustain;
                    }
                } else {
                    level = static_cast<float>(level + cRise);
                    if (level > envl2) {
                        level = envl2;
                        stage = envstage::sustain;
                    }
                }
                break;
            case envstage::sustain:
                level = static_cast<float>(
                    (level + (envl3 + denormalOffset - level) * cSustain) - 1e-7);
                break;
            case envstage::release:
                level = static_cast<float>((level + (denormalOffset - level) * cRelease) - 1e-7);
                break;
            default:
                break;
        }
        if (level < 0.0f) level = 0.0f;
    }

    // Pitch term, in units of 2.5 octaves.
    double dcoTerm(float level, double velocity) const noexcept {
        const double d = level * dcoDepthSquared;
        switch (dcoMode) {
            case 0: return d;
            case 1: return -d;
            case 2: return d * velocity;
            case 3: return -d * velocity;
            default: return 0.0;
        }
    }

    // Cutoff term; mode 3 is velocity alone.
    double vcfTerm(float level, double velocity) const noexcept {
        switch (vcfMode) {
            case 0: return level;
            case 1: return -static_cast<double>(level);
            case 2: return level * velocity;
            case 3: return velocity;
            default: return 0.0;
        }
    }

    // Gain term; modes 1 and 3 follow the gate instead of the envelope.
    double vcaTerm(float level, double velocity, double gate) const noexcept {
        switch (vcaMode) {
            case 0: return level;
            case 1: return gate;
            case 2: return level * velocity;
            case 3: return velocity * gate;
            default: return 0.0;
        }
    }
};

// Coefficients with key follow (at full key follow 2.44 times faster an octave above note 60)
// and the routing switches, for the current parameters, note and sample rate.
Envelope prepareEnvelope(const std::array<double, 128>& envTimes, const float* params,
                         double currentNote, double sampleRate) noexcept;
