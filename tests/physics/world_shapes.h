/*
 * Builds shapes by value for overlap tests: each helper sets the kind and the fields given for it,
 * leaving the rest at WorldShape's defaults.
 */
#pragma once
// The physics tests' shorthand for the shapes the exact tests take.
#include "engine/physics/shape_overlap.h"

namespace testing_support {

// Sizes are half extents, so a half of {1, 2, 3} spans 2 by 4 by 6.
inline engine::WorldShape box(engine::Vec3 c, engine::Vec3 half, engine::Quat r = {}) {
    engine::WorldShape s;
    s.kind = engine::ShapeKind::Box;
    s.center = c;
    s.halfExtents = half;
    s.rotation = r;
    return s;
}

// Takes no rotation, since turning a sphere about its centre changes nothing.
inline engine::WorldShape sphere(engine::Vec3 c, float radius) {
    engine::WorldShape s;
    s.kind = engine::ShapeKind::Sphere;
    s.center = c;
    s.radius = radius;
    return s;
}

inline engine::WorldShape capsule(engine::Vec3 c, float radius, float halfHeight, int axis,
                                  engine::Quat r = {}) {
    engine::WorldShape s;
    s.kind = engine::ShapeKind::Capsule;
    s.center = c;
    s.radius = radius;
    s.halfHeight = halfHeight;
    s.axis = axis;
    s.rotation = r;
    return s;
}

}  // namespace testing_support
