// Ray casts: reach, first hit, the hit object of a rigid body, layers, triggers.
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::Vec3;

TEST_F(PhysicsTest, RayReachesExactlyItsLength) {
    // Faces at 3.5 and 3.6 units from the origin, looked at one after the other.
    box("Near", {0, 0, 4.0f}, {1, 1, 1});
    box("Far", {10, 0, 4.1f}, {1, 1, 1});
    auto near = physics->raycast({0, 0, 0}, {0, 0, 1}, 3.5f, engine::kAllLayers);
    ASSERT_TRUE(near);
    EXPECT_EQ(near->object->name(), "Near");
    EXPECT_NEAR(near->distance, 3.5f, 1e-4f);
    EXPECT_NEAR(near->normal.z, -1.0f, 1e-4f);
    EXPECT_FALSE(physics->raycast({10, 0, 0}, {0, 0, 1}, 3.5f, engine::kAllLayers));
    EXPECT_TRUE(physics->raycast({10, 0, 0}, {0, 0, 1}, 3.6f, engine::kAllLayers));
}

TEST_F(PhysicsTest, RayReportsTheFirstHitOnlyAndIgnoresWhatItStartsIn) {
    box("Second", {0, 0, 6}, {1, 1, 1});
    box("First", {0, 0, 3}, {1, 1, 1});
    box("Around", {0, 0, 0}, {1, 1, 1});                     // the ray starts inside this one
    auto hit = physics->raycast({0, 0, 0}, {0, 0, 2}, 100);  // direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "First");
    EXPECT_NEAR(hit->distance, 2.5f, 1e-4f);
    auto all = physics->raycastAll({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].object->name(), "Second");
    EXPECT_FALSE(physics->raycast({0, 0, 0}, {0, 0, 0}, 100));  // no direction, no hit
    // A camera's ray through the world's physics, with no length limit to speak of.
    engine::Ray ray{{0, 0, 0}, {0, 0, 1}};
    EXPECT_EQ(engine::raycast(*world, ray, engine::kMaxRayDistance)->object->name(), "First");
}

TEST_F(PhysicsTest, HitObjectIsTheRigidBodysObjectAndTheColliderIsReported) {
    engine::GameObject* car = object("Car", {0, 0, 5});
    body(car, true);
    auto* door = box("CarDoor", {0, 0, 4}, {1, 1, 0.2f}, false, car);
    box("Sign", {3, 0, 5}, {1, 1, 1});  // no body: its own object
    auto hit = physics->raycast({0, 0, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, car);
    EXPECT_EQ(hit->collider, door);
    EXPECT_EQ(hit->rigidbody, car->getComponent<engine::Rigidbody>());
    auto sign = physics->raycast({3, 0, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->object->name(), "Sign");
    EXPECT_EQ(sign->rigidbody, nullptr);
}

TEST_F(PhysicsTest, LayerMaskChoosesWhatTheRaySees) {
    world->project().setLayer(8, "ThingToDisplay");
    auto* near = box("Near", {0, 0, 2}, {1, 1, 1});
    auto* far = box("Far", {0, 0, 5}, {1, 1, 1});
    near->gameObject().setLayer(2);  // "Ignore Raycast"
    far->gameObject().setLayer(8);
    EXPECT_EQ(physics->raycast({0, 0, 0}, {0, 0, 1}, 10)->object->name(), "Far");
    EXPECT_EQ(physics->raycast({0, 0, 0}, {0, 0, 1}, 10, engine::kAllLayers)->object->name(),
              "Near");
    engine::LayerMask things = physics->layerMask({"ThingToDisplay"});
    EXPECT_EQ(things, 1u << 8);
    EXPECT_EQ(physics->raycast({0, 0, 0}, {0, 0, 1}, 10, things)->object->name(), "Far");
    EXPECT_FALSE(physics->raycast({0, 0, 0}, {0, 0, 1}, 10, 1u << 0));
    EXPECT_EQ(physics->layerMask({"NoSuchLayer"}), 0u);
    EXPECT_TRUE(world->log().contains("Unknown physics layer 'NoSuchLayer'"));
}

TEST_F(PhysicsTest, TriggersAreHitUnlessTheQueryIgnoresThem) {
    box("Volume", {0, 0, 2}, {1, 1, 1}, true);
    box("Wall", {0, 0, 5}, {1, 1, 1});
    EXPECT_EQ(physics->raycast({0, 0, 0}, {0, 0, 1}, 10)->object->name(), "Volume");
    EXPECT_EQ(physics
                  ->raycast({0, 0, 0}, {0, 0, 1}, 10, engine::kDefaultRaycastLayers,
                            engine::QueryTriggers::Ignore)
                  ->object->name(),
              "Wall");
    physics->queriesHitTriggers = false;
    EXPECT_EQ(physics->raycast({0, 0, 0}, {0, 0, 1}, 10)->object->name(), "Wall");
}

TEST_F(PhysicsTest, RaySeesMovesDisablingAndDeactivationInTheSameFrame) {
    auto* b = box("Target", {0, 0, 2}, {1, 1, 1});
    ASSERT_TRUE(physics->raycast({0, 0, 0}, {0, 0, 1}, 10));  // before any step
    b->setEnabled(false);
    EXPECT_FALSE(physics->raycast({0, 0, 0}, {0, 0, 1}, 10));
    b->setEnabled(true);
    b->gameObject().setActive(false);
    EXPECT_FALSE(physics->raycast({0, 0, 0}, {0, 0, 1}, 10));
    b->gameObject().setActive(true);
    b->transform().setPosition({0, 0, 7});
    physics->syncTransforms();  // a move in the frame of an earlier query
    auto hit = physics->raycast({0, 0, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 6.5f, 1e-4f);
    step();  // a new frame sees every move
    b->transform().setPosition({0, 0, 3});
    step();
    EXPECT_NEAR(physics->raycast({0, 0, 0}, {0, 0, 1}, 10)->distance, 2.5f, 1e-4f);
}

TEST_F(PhysicsTest, OverlapSphereFindsShapesNotBounds) {
    auto* turned = box("Turned", {0, 0, 0}, {2, 2, 2});
    turned->transform().setEulerAngles({0, 45, 0});
    EXPECT_TRUE(physics->overlapSphere({1.25f, 0, 1.25f}, 0.5f).empty());
    auto found = physics->overlapSphere({0.9f, 0, 0.9f}, 0.5f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], turned);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A dynamic body falls, lands, carries its child colliders with it, and can be placed by game
// code; a sensor on it (a car's exit clearance check) sees what stands beside it.
TEST_F(PhysicsTest, DynamicBodyFallsCarriesItsCollidersAndCanBeTeleported) {
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    engine::GameObject* crate = object("Crate", {0, 3, 0});
    engine::Rigidbody* rb = body(crate, false, 10);
    crate->addComponent<engine::BoxCollider>();
    auto* lid = box("Lid", {0, 3.6f, 0}, {1, 0.2f, 1}, false, crate);
    auto* sensor = box("Sensor", {1.5f, 3, 0}, {1, 0.5f, 1}, true, crate);
    listen(&sensor->gameObject());
    step(150);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(length(rb->velocity()), 0.05f);
    auto hit = physics->raycast({0, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, lid);
    EXPECT_EQ(hit->object, crate);
    EXPECT_TRUE(reports.empty());  // the sensor floats beside it, over the ground

    box("Post", {1.5f, 0.5f, 0}, {0.3f, 1, 0.3f});
    step();
    EXPECT_EQ(reports, std::vector<std::string>{"Sensor enter Post"});

    crate->transform().setPosition({5, 4, 5});
    step();
    EXPECT_GT(crate->transform().position().y, 3.9f);
    EXPECT_NEAR(crate->transform().position().x, 5.0f, 1e-3f);
    EXPECT_EQ(reports.back(), "Sensor exit Post");
    step(150);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace physics_test
