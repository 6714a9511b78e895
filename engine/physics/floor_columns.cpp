/*
 * Files each shape under every square of an x-z grid that its bounds touch, then answers a
 * downward ray from the one square under its start. Shapes covering too many squares go to a
 * separate list that every ray tests. Both lists feed one nearest-hit search, so it makes no
 * difference which of them holds the floor.
 */
#include "engine/physics/floor_columns.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/shape_ray.h"

namespace engine::physics_detail {

namespace {

constexpr float kCell = 4.0f;
constexpr int kMostCells = 64;

struct Bounds {
    Vec3 lo, hi;
};

Bounds boundsOf(const WorldShape& s) {
    Vec3 half;
    if (s.kind == ShapeKind::Box) {
        // The box's extent along each world axis: its half sizes through the rotation.
        Vec3 ax = s.rotation * Vec3{1, 0, 0}, ay = s.rotation * Vec3{0, 1, 0},
             az = s.rotation * Vec3{0, 0, 1};
        Vec3 h = s.halfExtents;
        for (int i = 0; i < 3; ++i)
            half[i] = std::fabs(ax[i]) * h.x + std::fabs(ay[i]) * h.y + std::fabs(az[i]) * h.z;
    } else {
        Vec3 core;
        if (s.kind == ShapeKind::Capsule) {
            Vec3 along;
            along[s.axis] = s.halfHeight;
            core = s.rotation * along;
        }
        half = Vec3{std::fabs(core.x), std::fabs(core.y), std::fabs(core.z)} +
               Vec3{s.radius, s.radius, s.radius};
    }
    return {s.center - half, s.center + half};
}

// Rounds down rather than towards zero: -1 falls in cell -1 and 1 in cell 0, where a plain cast
// would put both in 0.
int cellOf(float v) {
    return static_cast<int>(std::floor(v / kCell));
}

}  // namespace

// The footprints keep the pointers, so the shapes must stay where they are until the next rebuild.
void FloorColumns::rebuild(const std::vector<const WorldShape*>& shapes) {
    cells_.clear();
    wide_.clear();
    for (const WorldShape* s : shapes) {
        Bounds b = boundsOf(*s);
        Footprint f{s, b.lo.y, b.hi.y};
        int x0 = cellOf(b.lo.x), x1 = cellOf(b.hi.x), z0 = cellOf(b.lo.z), z1 = cellOf(b.hi.z);
        // Eight by eight cells is 64 and still listed; nine by eight is 72 and goes to the wide
        // list.
        if (static_cast<int64_t>(x1 - x0 + 1) * (z1 - z0 + 1) > kMostCells) {
            wide_.push_back(f);
            continue;
        }
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z)
                cells_[key(x, z)].push_back(f);
    }
}

std::optional<float> FloorColumns::down(Vec3 from, float length) const {
    std::optional<float> best;
    auto test = [&](const Footprint& f) {
        // Each hit shortens the reach, so shapes wholly below the best floor so far are dropped by
        // their height range alone.
        float reach = best ? *best : length;
        if (f.maxY < from.y - reach || f.minY > from.y) return;
        if (auto h = rayHitsShape(*f.shape, from, Vec3{0, -1, 0}, reach))
            if (!best || h->distance < *best) best = h->distance;
    };
    auto it = cells_.find(key(cellOf(from.x), cellOf(from.z)));
    if (it != cells_.end())
        for (const Footprint& f : it->second)
            test(f);
    for (const Footprint& f : wide_)
        test(f);
    return best;
}

}  // namespace engine::physics_detail
