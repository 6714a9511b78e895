#pragma once
// The town's roads as the drive command plans on them: every active object tagged "Road" is
// a piece of road, the box its unit cube fills on the ground. Pieces that meet (or lie a
// pavement's width apart, where a driveway crosses it) are joined in the middle of where
// they meet, and a route runs from one joint to the next inside the pieces, so each leg
// stays on a road.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace cafe {

class RoadMap {
  public:
    struct Piece {
        float x0, x1, z0, z1;
    };

    static RoadMap of(const engine::World& world);
    explicit RoadMap(std::vector<Piece> pieces);

    bool empty() const { return pieces_.empty(); }
    const std::vector<Piece>& pieces() const { return pieces_; }
    // The points to drive through from `from` to `to`: onto the nearest road, along the
    // roads, off them again to `to` (the first point is `from`, the last `to`).
    std::vector<engine::Vec3> route(engine::Vec3 from, engine::Vec3 to) const;

    static constexpr float kDrivewayGap = 4.0f;  // the widest pavement a driveway crosses

  private:
    struct Joint {
        engine::Vec3 at;
        int a, b;  // the two pieces it joins
    };
    int nearestPiece(engine::Vec3 p) const;
    engine::Vec3 inside(int piece, engine::Vec3 p, float margin) const;

    std::vector<Piece> pieces_;
    std::vector<Joint> joints_;
};

}  // namespace cafe
