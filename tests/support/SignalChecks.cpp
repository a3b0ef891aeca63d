// Sample checks for rendered audio. Test code only.
#include "support/SignalChecks.h"

// Finiteness is tested first because a NaN compares false against the bound and would otherwise
// pass it; the bound is inclusive, so a sample of exactly ±bound passes, and the message names the
// first failing index.
testing::AssertionResult finiteBoundedNormal(std::span<const float> samples, double bound) {
    for (size_t i = 0; i < samples.size(); ++i) {
        const float s = samples[i];
        if (!std::isfinite(s)) {
            return testing::AssertionFailure() << "sample " << i << " is not finite: " << s;
        }
        if (std::fabs(static_cast<double>(s)) > bound) {
            return testing::AssertionFailure()
                   << "sample " << i << " = " << s << " exceeds the bound " << bound;
        }
        if (isSubnormal(s)) {
            return testing::AssertionFailure() << "sample " << i << " is subnormal: " << s;
        }
    }
    return testing::AssertionSuccess();
}
