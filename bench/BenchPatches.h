// The Velmora settings of the bench's patches, sent as a host sends automation: normalised
// values through setParameter, switch positions as position / highest position. Called on
// the bench's main thread before the instance is resumed.
#pragma once

#include "Workload.h"
#include "host/VstInstance.h"

void applyVelmoraPatch(VstInstance& instance, BenchPatch patch);
