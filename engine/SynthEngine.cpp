#include "engine/SynthEngine.h"
