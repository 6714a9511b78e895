// The same scene with the same inputs gives the same positions, to the last bit.
#include "engine/physics/vehicle_controller.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::Vec3;

// A small world with a bit of everything that moves: falling crates, a car, a walker.
std::vector<Vec3> run() {
    PhysicsTest t;
    t.box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    t.box("Wall", {4, 1, 0}, {1, 2, 30});
    std::vector<engine::GameObject*> movers;
    for (int i = 0; i < 6; ++i) {
        auto* crate = t.box("Crate", {-5.0f + 0.3f * i, 1.0f + 1.1f * i, 5}, {1, 1, 1});
        t.body(&crate->gameObject(), false, 20);
        movers.push_back(&crate->gameObject());
    }
    engine::GameObject* car = t.object("Car", {-10, 0.5f, -10});
    t.body(car, false, 1000);
    car->addComponent<engine::BoxCollider>()->setSize({1.8f, 0.6f, 4});
    auto* vc = car->addComponent<engine::VehicleController>();
    vc->StartEngine();
    movers.push_back(car);
    engine::GameObject* walker = t.object("Walker", {0, 0.05f, 0});
    auto* cc = walker->addComponent<engine::CharacterController>();
    movers.push_back(walker);

    t.input->setAxis("Throttle", 0.8f);
    t.input->setAxis("Steer", 0.3f);
    for (int frame = 0; frame < 240; ++frame) {
        cc->simpleMove({3, 0, 1.5f}, 1.0f / 60);
        t.world->step(1.0 / 60);
    }
    std::vector<Vec3> out;
    for (auto* o : movers)
        out.push_back(o->transform().position());
    return out;
}

TEST(PhysicsDeterminism, SameInputsGiveSamePositions) {
    std::vector<Vec3> a = run();
    std::vector<Vec3> b = run();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x) << i;
        EXPECT_EQ(a[i].y, b[i].y) << i;
        EXPECT_EQ(a[i].z, b[i].z) << i;
    }
    // And things did move: the crates fell, the car drove, the walker reached the wall.
    EXPECT_LT(a[5].y, 6.0f);
    EXPECT_GT(distance(a[6], Vec3{-10, 0.5f, -10}), 5.0f);
    EXPECT_NEAR(a[7].x, 3.0f, 0.05f);
}

}  // namespace
}  // namespace physics_test
