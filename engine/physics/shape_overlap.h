#pragma once
// Exact overlap of two collider shapes in world space, for trigger volumes: the broad phase
// finds the pairs whose bounds meet, and this says whether the shapes themselves do. Shapes
// that only touch count as overlapping. Boxes are sharp-cornered; spheres and capsules exact.
#include "engine/physics/collider.h"

namespace engine {

bool shapesOverlap(const WorldShape& a, const WorldShape& b);

}  // namespace engine
