#pragma once
// Private to engine/physics (and the benchmark that copies its world onto Bullet): the exact
// test of a trigger pair, remembered in the pair itself. Most pairs that a step looks at have
// neither shape moved since the step before (a parked car in the street's volumes, a
// customer standing in the café), and their answer is the one found then.
#include <cstdint>

#include "engine/physics/collider.h"

struct btBroadphasePair;

namespace engine::physics_detail {

// Whether shapes `a` and `b` of the pair's two proxies (in the pair's order) overlap;
// `placedA` and `placedB` count the times each shape was placed or built. Bullet's pairs
// start with their spare word at zero and our near callback leaves trigger pairs alone, so
// the word holds the last answer and the counts it was found at.
bool pairOverlaps(btBroadphasePair& pair, const WorldShape& a, uint32_t placedA,
                  const WorldShape& b, uint32_t placedB);

}  // namespace engine::physics_detail
