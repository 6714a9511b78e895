// Where the shipped scene puts things a player must reach: every piece of litter lies on the
// café floor, in nothing solid, within a broom's reach of a place the walker gets to from the
// door; the broom stands by the door; level 2's objective counts the pieces there are; the
// parking lot's marker shows in level 5 only.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/nav/nav_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/cafe/clear_garbage.h"
#include "tests/world/shipped_town.h"

namespace world_test {
namespace {

float flat(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

TEST_F(ShippedTown, EveryPieceOfLitterLiesOnTheFloorClearOfFurnitureAndWithinReach) {
    play(2);
    auto& physics = *world().get<engine::PhysicsWorld>();
    auto& nav = *world().get<engine::NavWorld>();
    const Vec3 door = at("Town/Cafe/DoorHinge").transform().position() + Vec3{1.3f, 0, 0.8f};
    auto pieces = world().findComponents<game::ClearGarbage>();
    ASSERT_EQ(pieces.size(), 24u);
    for (auto* g : pieces) {
        const engine::GameObject& o = g->gameObject();
        SCOPED_TRACE(o.path());
        Vec3 p = o.transform().position();
        auto floor = physics.staticFloorBelow(p, 0.3f, 0.3f);
        ASSERT_TRUE(floor);
        EXPECT_NEAR(floor->y, p.y, 0.01f) << "lies on the floor";
        // The piece's volume, a hand above the floor: nothing solid in it.
        for (engine::Collider* c : physics.overlapSphere(
                 p + Vec3{0, 0.4f, 0}, 0.32f, engine::kAllLayers, engine::QueryTriggers::Ignore))
            ADD_FAILURE() << "inside " << c->gameObject().path();
        auto stand = nav.samplePosition(p, 1.0f);
        ASSERT_TRUE(stand && flat(*stand, p) <= 1.0f) << "nowhere to stand near it";
        auto path = nav.findPath(door, *stand);
        ASSERT_FALSE(path.empty());
        EXPECT_LT(flat(path.back(), *stand), 0.05f) << "the walk from the door gets there";
    }
    const std::string& objective = game::GamePlayHandler::instance->GameLevel[2].Objective;
    EXPECT_NE(objective.find("all 24 pieces"), std::string::npos) << objective;
    EXPECT_LT(flat(at("Town/Cafe/Interior/Broom").transform().position(), door), 2.5f)
        << "the broom stands by the door";
}

TEST_F(ShippedTown, TheParkingMarkerShowsOnlyInLevelFive) {
    for (int level : {5, 6, 9}) {
        SCOPED_TRACE(level);
        play(level);
        frames(2);
        EXPECT_EQ(at("Town/Parking/ParkingMarker").activeInHierarchy(), level == 5);
        EXPECT_TRUE(at("Town/Parking/ParkingSign").activeInHierarchy()) << "the sign stays";
    }
}

}  // namespace
}  // namespace world_test
