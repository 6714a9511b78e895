// The physics world re-places only what moved or changed: each case below changes one thing
// about a collider that stood still (through its own object, a parent, its fields, its layer,
// its components or its body) and checks that the next frame's ray, and the next step's
// trigger report, see the change.
#include <functional>
#include <optional>

#include "tests/physics/physics_fixture.h"

namespace physics_test {
namespace {

struct PlacementCase {
    const char* name;
    // Distance along +z from the origin to the target after the change; nullopt: no hit.
    std::optional<float> expected;
    std::function<void(PhysicsTest&, engine::BoxCollider& target, engine::GameObject& holder)>
        change;
};

// The target is a 1 m box at z = 5 under "Holder" (at the origin), with a second, free
// parent "Other" at z = 10 standing by.
class Placement : public PhysicsTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, TheNextFrameSeesTheChange) {
    engine::GameObject* holder = object("Holder", {0, 0, 0});
    object("Other", {0, 0, 10});
    engine::BoxCollider* target = box("Target", {0, 0, 5}, {1, 1, 1}, false, holder);
    step();
    auto distance = [&]() -> std::optional<float> {
        auto hit = physics->raycast({0, 0, 0}, {0, 0, 1}, 50, engine::kAllLayers & ~(1u << 7),
                                    engine::QueryTriggers::Ignore);
        if (!hit) return std::nullopt;
        return hit->distance;
    };
    ASSERT_NEAR(distance().value_or(-1), 4.5f, 1e-4f);
    step(3);  // several syncs with nothing moving: the target stays where it was placed
    ASSERT_NEAR(distance().value_or(-1), 4.5f, 1e-4f);

    GetParam().change(*this, *target, *holder);
    step();
    std::optional<float> got = distance();
    ASSERT_EQ(got.has_value(), GetParam().expected.has_value());
    if (got) {
        EXPECT_NEAR(*got, *GetParam().expected, 1e-4f);
    }
    step(2);  // and it stays so
    got = distance();
    ASSERT_EQ(got.has_value(), GetParam().expected.has_value());
    if (got) {
        EXPECT_NEAR(*got, *GetParam().expected, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    OneChange, Placement,
    ::testing::Values(
        PlacementCase{"OwnMove", 1.5f,
                      [](PhysicsTest&, engine::BoxCollider& t, engine::GameObject&) {
                          t.transform().setPosition({0, 0, 2});
                      }},
        PlacementCase{"ParentMoved", 6.5f,
                      [](PhysicsTest&, engine::BoxCollider&, engine::GameObject& h) {
                          h.transform().setPosition({0, 0, 2});
                      }},
        PlacementCase{"GrandparentScaled", 9.0f,
                      [](PhysicsTest& t, engine::BoxCollider&, engine::GameObject& h) {
                          engine::GameObject* top = t.object("Top", {0, 0, 0});
                          h.setParent(top);
                          t.step();
                          top->transform().setLocalScale({2, 2, 2});  // box at 10, 2 m deep
                      }},
        PlacementCase{"Reparented", 14.5f,
                      [](PhysicsTest& t, engine::BoxCollider& b, engine::GameObject&) {
                          b.gameObject().setParent(t.world->find("Other"), false);
                      }},
        PlacementCase{"Resized", 4.0f,
                      [](PhysicsTest&, engine::BoxCollider& b, engine::GameObject&) {
                          b.setSize({2, 2, 2});
                      }},
        PlacementCase{"CentreMoved", 5.5f,
                      [](PhysicsTest&, engine::BoxCollider& b, engine::GameObject&) {
                          b.setCenter({0, 0, 1});
                      }},
        PlacementCase{
            "MadeATrigger", std::nullopt,
            [](PhysicsTest&, engine::BoxCollider& b, engine::GameObject&) { b.setTrigger(true); }},
        PlacementCase{"LayerLeftOut", std::nullopt,
                      [](PhysicsTest&, engine::BoxCollider& b, engine::GameObject&) {
                          b.gameObject().setLayer(7);  // a layer the ray leaves out
                      }},
        PlacementCase{"ComponentDestroyed", std::nullopt,
                      [](PhysicsTest& t, engine::BoxCollider& b, engine::GameObject&) {
                          t.world->destroy(&b);
                      }},
        PlacementCase{
            "ParentDeactivated", std::nullopt,
            [](PhysicsTest&, engine::BoxCollider&, engine::GameObject& h) { h.setActive(false); }},
        PlacementCase{"GivenABodyThenMoved", 2.5f,
                      [](PhysicsTest& t, engine::BoxCollider&, engine::GameObject& h) {
                          t.body(&h, true);
                          t.step();
                          h.transform().setPosition({0, 0, -2});
                      }},
        PlacementCase{"PrefabBuiltUnderABodyMovesWithIt", 0.5f,
                      [](PhysicsTest& t, engine::BoxCollider&, engine::GameObject& h) {
                          // Attached by the scene builder under a body that was placed
                          // before: its box belongs to that body from the start.
                          t.body(&h, true);
                          t.step();
                          ASSERT_NE(t.world->instantiatePrefab("prefabs/carried_box.json", &h),
                                    nullptr);
                          t.step();
                          h.transform().setPosition({0, 0, -2});  // the box to z = 1
                      }},
        PlacementCase{"BodyRemovedThenMoved", 0.5f,
                      [](PhysicsTest& t, engine::BoxCollider&, engine::GameObject& h) {
                          engine::Rigidbody* rb = t.body(&h, true);
                          t.step();
                          t.world->destroy(rb);
                          t.step();
                          h.transform().setPosition({0, 0, -4});
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// The first query of a frame after a step sees moves made since the step, and a move of a
// watched object that goes away before any sync leaves nothing behind.
TEST_F(PhysicsTest, FirstQueryAfterAStepSeesMovesSinceTheStep) {
    auto* b = box("Target", {0, 0, 5}, {1, 1, 1});
    auto* gone = box("Gone", {3, 0, 5}, {1, 1, 1});
    step();
    b->transform().setPosition({0, 0, 3});
    world->step(0.001);  // a frame with no physics step
    auto hit = physics->raycast({0, 0, 0}, {0, 0, 1}, 50);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-4f);
    gone->transform().setPosition({3, 0, 6});
    world->destroy(&gone->gameObject());
    step();
    EXPECT_FALSE(physics->raycast({3, 0, 0}, {0, 0, 1}, 50));
}

// A kinematic crate switched to a simulated one falls on its own box, and lands on it again
// after it was kinematic for a while in between.
TEST_F(PhysicsTest, BodySwitchedBetweenKinematicAndSimulatedKeepsItsShape) {
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    engine::GameObject* crate = object("Crate", {0, 3, 0});
    engine::Rigidbody* rb = body(crate, true, 10);
    crate->addComponent<engine::BoxCollider>();
    step(10);
    EXPECT_NEAR(crate->transform().position().y, 3.0f, 1e-4f);
    rb->isKinematic = false;
    step(150);
    for (int i = 0; i < 20; ++i) {  // resting on the box, not on a point
        step();
        ASSERT_NEAR(crate->transform().position().y, 0.5f, 0.02f) << "step " << i;
        ASSERT_EQ(physics->raycast({0, 5, 0}, {0, -1, 0}, 10)->collider,
                  crate->getComponent<engine::BoxCollider>());
    }
    rb->isKinematic = true;
    step();
    crate->transform().setPosition({4, 3, 0});
    step();
    auto hit = physics->raycast({4, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);
    rb->isKinematic = false;
    step(150);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
}

// A trigger volume that stands still until its parent carries it over a walker reports the
// walker at the next step, and lets it go when carried away.
TEST_F(PhysicsTest, VolumeCarriedByItsParentReportsAtTheNextStep) {
    engine::GameObject* stand = object("Stand", {0, 0, 0});
    box("Volume", {0, 0, 0}, {2, 2, 2}, true, stand);
    listen(world->find("Volume"));
    auto* walker = box("Walker", {10, 0, 0}, {0.5f, 0.5f, 0.5f});
    body(&walker->gameObject(), true);
    step(3);
    EXPECT_TRUE(reports.empty());
    stand->transform().setPosition({10, 0, 0});
    step();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "Volume enter Walker");
    reports.clear();
    stand->transform().setPosition({0, 0, 0});
    step();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "Volume exit Walker");
}

// A crate rides a kinematic platform by friction, and stops with it: the platform's velocity,
// which Bullet works out from its moves, is zero from the first step it stands still, and
// stays so however long it stands.
TEST_F(PhysicsTest, CrateCarriedByAKinematicPlatformStopsWithIt) {
    engine::GameObject* platform = object("Platform", {0, 0, 0});
    body(platform, true);
    platform->addComponent<engine::BoxCollider>()->setSize({6, 0.2f, 6});
    engine::GameObject* crate = object("Crate", {0, 0.36f, 0});
    body(crate, false, 1);
    crate->addComponent<engine::BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    step(50);  // settled
    for (int i = 1; i <= 50; ++i) {
        platform->transform().setPosition({0.02f * static_cast<float>(i), 0, 0});
        step();
    }
    float carried = crate->transform().position().x;
    EXPECT_GT(carried, 0.5f);
    step(25);  // friction takes it to rest within a few centimetres
    float stopped = crate->transform().position().x;
    EXPECT_LT(stopped - carried, 0.15f);
    step(50);
    EXPECT_NEAR(crate->transform().position().x, stopped, 0.01f);
    EXPECT_NEAR(crate->getComponent<engine::Rigidbody>()->velocity().x, 0.0f, 0.01f);
}

}  // namespace
}  // namespace physics_test
