#pragma once
// Exact ray tests against collider shapes in world space. Bullet casts rays at boxes through
// its general convex cast, an iterative search that costs far more than the closed forms of
// our three shapes; the broad phase still picks which shapes a ray can reach.
#include <optional>

#include "engine/physics/collider.h"

namespace engine {

struct ShapeRayHit {
    float distance = 0;  // along the ray from its origin
    Vec3 normal;         // of the surface, outward
};

// Where a ray from `origin` along the unit vector `dir` first enters the shape within
// `maxDistance`. A ray that starts inside the shape reports nothing, as Bullet's does.
std::optional<ShapeRayHit> rayHitsShape(const WorldShape& s, Vec3 origin, Vec3 dir,
                                        float maxDistance);

}  // namespace engine
