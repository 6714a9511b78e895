// The town's safety net: whatever falls below the ground comes back on the nearest road (a
// car) or road or pavement (a walker), said in one log line; a car lying still on its roof
// (or on a side it does not roll off) is set back on its wheels, facing the way it faced.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/rigidbody.h"
#include "tests/world/shipped_town.h"

namespace world_test {
namespace {

class SafetyNet : public ShippedTown {
  protected:
    int linesWith(const std::string& text) {
        int n = 0;
        for (const auto& l : world().log().linesSince(0))
            n += l.text.find(text) != std::string::npos;
        return n;
    }
    static void stop(engine::GameObject& o) {
        auto* rb = o.getComponent<engine::Rigidbody>();
        rb->setVelocity({});
        rb->setAngularVelocity({});
    }
};

TEST_F(SafetyNet, AFallenCarComesBackOnTheNearestRoadAndAWalkerOnThePavement) {
    play(5);
    engine::GameObject& car = at("Car/Carade/Carade");
    // Under the grass south-east of the parking lot: the lot is the nearest road.
    car.transform().setPositionAndRotation({58, -20, -30}, engine::Quat::euler(0, 30, 170));
    stop(car);
    player().transform().setPosition({-40, -20, 20});  // under the logo shop's block
    frames(30);
    Vec3 c = car.transform().position();
    EXPECT_NEAR(c.x, 56, 0.1f);  // the lot's south-east corner, x 36..56, z -22..-8
    EXPECT_NEAR(c.z, -22, 0.1f);
    EXPECT_GT(c.y, -0.5f);
    EXPECT_GT(car.transform().up().y, 0.99f) << "back on its wheels";
    EXPECT_NEAR(car.transform().eulerAngles().y, 30, 0.5f) << "facing the way it faced";
    Vec3 p = player().transform().position();
    EXPECT_NEAR(p.x, -40, 0.1f);  // straight south onto Main Street's north pavement
    EXPECT_NEAR(p.z, 8, 0.1f);
    EXPECT_EQ(linesWith("fell out of the town"), 2);
    EXPECT_EQ(linesWith("'Car/Carade/Carade' fell out of the town at (58.0, -2"), 1);
    EXPECT_EQ(linesWith("; put back on Lot at (56.0, 0.0, -22.0)"), 1);
    frames(120);
    EXPECT_EQ(linesWith("fell out of the town"), 2) << "once each, and they stay put";
}

TEST_F(SafetyNet, ACarLyingStillOnItsRoofIsSetBackOnItsWheels) {
    play(5);
    engine::GameObject& car = at("Car/Carade/Carade");
    car.transform().setPositionAndRotation({0, 1.0f, -30}, engine::Quat::euler(0, 60, 180));
    stop(car);
    frames(90);
    ASSERT_LT(car.transform().up().y, -0.9f) << "it lies on its roof";
    frames(180);
    EXPECT_GT(car.transform().up().y, 0.95f);
    EXPECT_NEAR(car.transform().eulerAngles().y, 60, 2.0f);
    EXPECT_EQ(linesWith("set back on its wheels"), 1);
}

}  // namespace
}  // namespace world_test
