#pragma once
// Private to engine/physics: the static solids sorted into columns of the ground plan, so
// that a straight-down floor ray (each walker's, every frame) tests the few shapes standing
// over its point instead of walking the whole broad phase.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/physics/collider.h"

namespace engine::physics_detail {

class FloorColumns {
  public:
    // Sorts `shapes` again (what the world's static solids are now).
    void rebuild(const std::vector<const WorldShape*>& shapes);
    // The highest surface met going down from `from` by at most `length`: its distance.
    std::optional<float> down(Vec3 from, float length) const;

  private:
    struct Footprint {
        const WorldShape* shape;
        float minY, maxY;
    };
    static int64_t key(int x, int z) {
        return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(z);
    }
    std::unordered_map<int64_t, std::vector<Footprint>> cells_;
    std::vector<Footprint> wide_;  // too wide to list in every cell they cover
};

}  // namespace engine::physics_detail
