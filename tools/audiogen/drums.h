#pragma once
// Percussion, one hit per call, starting at the hit. `velocity` is 0..1.
#include "tools/audiogen/dsp.h"

namespace audiogen {

Samples kickDrum(double velocity, Rng& rng);
Samples handClap(double velocity, Rng& rng);
Samples closedHat(double velocity, Rng& rng);
Samples openHat(double velocity, Rng& rng);
Samples rideCymbal(double velocity, Rng& rng);
Samples hatFoot(double velocity, Rng& rng);
Samples brushTap(double velocity, Rng& rng);
Samples brushSwish(double seconds, double velocity, Rng& rng);
Samples shaker(double velocity, Rng& rng);

}  // namespace audiogen
