// Per-segment part of the VCF: resonance, key follow and the modulation depths.
// Called by Voice::render once per segment (audio thread).
#include "voice/Vcf.h"

#include "params/ParamIndex.h"

// Runs once per segment and fills every VcfSegment field from the parameter copy and the
// controllers, so filterFrame and cutoffTarget only combine these with per-frame values.
VcfSegment prepareVcf(const float* params, double currentNote, double aftertouch,
                      double modWheel) noexcept {
    VcfSegment seg;
    const double reso = params[param::vcfreso];
    // A vcfreso of 0 gives res 0.01 and a vcfreso of 1 gives 1.0.
    const float resoCurve = static_cast<float>(std::pow(reso, 0.3));
    seg.res = static_cast<float>(static_cast<double>(resoCurve) * 0.99 + 0.01);
    // The resonance terms are worked out here once, not in every frame of svfVcf.
    seg.resonance = vcfResonance(seg.res);

    const double keyFollow = params[param::vcfkeyfollow];
    // Note 60 leaves the cutoff unscaled. With vcfkeyfollow 1, note 72 gives 2^0.264, about 1.20.
    seg.keyFollow = std::pow(2.0, keyFollow * (currentNote - 60.0) * 0.022);

    seg.selfModDepth = 2.5 * static_cast<double>(params[param::filterFm]);
    seg.envDepth = 0.8 * static_cast<double>(params[param::vcfenv]);
    const double lfoDepth = params[param::vcflfo];
    seg.lfoDepthSquared = lfoDepth * lfoDepth;

    seg.aftertouchEnabled = params[param::aftertouchenabled] > 0.0f;
    seg.afterDepth = params[param::vcfafterdepth];
    seg.aftertouchTerm = 0.25 * aftertouch * seg.afterDepth;
    seg.modWheel = modWheel;
    return seg;
}
