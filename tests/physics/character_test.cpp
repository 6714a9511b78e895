// The walking character: sliding, steps, gravity, the first-person controls, triggers.
#include "engine/physics/first_person_controller.h"
#include "engine/physics/turn_with.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::Vec3;

class CharacterTest : public PhysicsTest {
  public:
    CharacterTest() {
        box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        player = object("Player", {0, 0.02f, 0});
        player->setTag("Player");
        cc = player->addComponent<engine::CharacterController>();
        head = object("Head", {0, 1.6f, 0}, player);
    }
    void walk(Vec3 velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            cc->simpleMove(velocity, 0.02f);
            step();
        }
    }
    Vec3 at() const { return player->transform().position(); }

    engine::GameObject* player;
    engine::GameObject* head;
    engine::CharacterController* cc;
};

TEST_F(CharacterTest, SlidesAlongAWallInsteadOfStopping) {
    box("Wall", {1.5f, 1.5f, 0}, {1, 3, 40});  // its face at x = 1
    walk({3, 0, 3}, 60);                       // 1.2 s diagonally into it
    EXPECT_LE(at().x, 0.5f + 0.001f);          // never into the wall
    EXPECT_GE(at().x, 0.45f);                  // but against it
    EXPECT_GT(at().z, 3.0f);                   // and on along it
    EXPECT_NEAR(at().y, 0.0f, 0.05f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(cc->collisionFlags() & engine::kCollidedSides);
}

TEST_F(CharacterTest, ClimbsSmallStepsButNotWalls) {
    box("Step", {-3, 0.1f, 6}, {2, 0.2f, 8});  // 0.2 high, from z = 2
    box("Ledge", {3, 0.3f, 6}, {2, 0.6f, 8});  // 0.6 high, from z = 2
    player->transform().setPosition({-3, 0.02f, 0});
    walk({0, 0, 3}, 60);
    EXPECT_NEAR(at().y, 0.2f, 0.05f);
    EXPECT_GT(at().z, 3.0f);
    player->transform().setPosition({3, 0.02f, 0});
    walk({0, 0, 3}, 60);
    EXPECT_NEAR(at().y, 0.0f, 0.05f);
    EXPECT_LE(at().z, 1.5f + 0.001f);
}

TEST_F(CharacterTest, FallsUnderGravityAndLands) {
    player->transform().setPosition({0, 3, 0});
    walk({}, 20);
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_LT(at().y, 3.0f);
    walk({}, 80);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(at().y, 0.0f, 0.05f);
}

// Standing still, it answers as it did while nothing near changes; a solid that moves into it
// pushes it out, one that moves away from under it lets it fall, and one far off changes nothing.
TEST_F(CharacterTest, StandingStillItSeesWhatChangesAroundIt) {
    engine::BoxCollider* floor = world->find("Floor")->getComponent<engine::BoxCollider>();
    auto* ledge = box("Ledge", {5, 0.25f, 0}, {2, 0.5f, 2});  // under nobody yet
    auto* far = box("Far", {20, 1, 20}, {1, 2, 1});
    body(&far->gameObject(), true);
    walk({}, 30);
    ASSERT_TRUE(cc->isGrounded());
    Vec3 stood = at();
    far->transform().setPosition({20, 1, 18});  // moving, but out of reach
    walk({}, 10);
    EXPECT_EQ(at(), stood);
    EXPECT_TRUE(cc->isGrounded());
    ledge->transform().setPosition({1.2f, 0.25f, 0});  // now overlapping the capsule
    walk({}, 1);
    EXPECT_LT(at().x, stood.x - 0.1f);  // pushed out
    stood = at();
    walk({}, 10);
    floor->setEnabled(false);
    ledge->setEnabled(false);
    walk({}, 10);
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_LT(at().y, stood.y - 0.05f);
}

TEST_F(CharacterTest, SwitchedOffItNeitherMovesNorIsSeen) {
    auto* zone = box("Zone", {0, 1, 3}, {2, 2, 2}, true);
    listen(&zone->gameObject());
    cc->setEnabled(false);
    walk({0, 0, 3}, 60);
    EXPECT_NEAR(at().z, 0.0f, 1e-6f);
    player->transform().setPosition({0, 0.02f, 3});  // placed inside by game code
    step(2);
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(physics->raycast({0, 1, -5}, {0, 0, 1}, 20, engine::kAllLayers,
                                  engine::QueryTriggers::Ignore));
    cc->setEnabled(true);
    step();
    EXPECT_EQ(reports, std::vector<std::string>{"Zone enter Player"});
}

TEST_F(CharacterTest, FirstPersonControlsWalkWhereTheHeadFacesAndLook) {
    auto* fpc = player->addComponent<engine::FirstPersonController>();
    fpc->walkSpeed = 2;
    // Placed the way the game places the player: the body and the head both turned.
    player->transform().setRotation(engine::Quat::euler(0, 90, 0));
    head->transform().setRotation(engine::Quat::euler(0, 90, 0));
    input->setAxis("Vertical", 1);
    step(50);  // 1 s
    EXPECT_NEAR(at().x, 2.0f, 0.1f);
    EXPECT_NEAR(at().z, 0.0f, 0.01f);

    input->setAxis("Vertical", 0);
    fpc->lookSensitivity = 0.25f;
    input->setAxis("LookX", 40);   // 10 degrees a frame
    input->setAxis("LookY", 400);  // far past the pitch limit
    step(9);
    input->setAxis("LookX", 0);
    input->setAxis("LookY", 0);
    step();
    Vec3 e = head->transform().eulerAngles();
    EXPECT_NEAR(e.y, 180.0f, 0.01f);          // 90 + 9 x 10
    EXPECT_NEAR(e.x, 360.0f - 80.0f, 0.01f);  // looking up, held at the limit

    // Keys count only when asked to (the on-screen controls turn them into axes otherwise,
    // and hold the character while hidden).
    Vec3 before = at();
    input->setKey(engine::Key::W, true);
    step(10);
    EXPECT_EQ(at(), before);
    fpc->keyboard = true;
    step(50);
    input->setKey(engine::Key::W, false);
    EXPECT_NEAR(at().z - before.z, -2.0f, 0.1f);  // facing -z now, pitch not slowing it
    EXPECT_NEAR(at().x - before.x, 0.0f, 0.01f);

    cc->setEnabled(false);  // the game takes the controls away
    before = at();
    input->setAxis("Vertical", 1);
    step(20);
    EXPECT_EQ(at(), before);
}

TEST_F(CharacterTest, WhatItCarriesTouchesTriggersForIt) {
    auto* piece = box("Garbage", {0, 0.2f, 2}, {0.4f, 0.4f, 0.4f}, true);
    listen(&piece->gameObject());
    auto* broom = box("Broom", {}, {0.1f, 0.1f, 1.2f}, false, player);
    broom->transform().setLocalPosition({0, 0.3f, 1.0f});
    step();
    EXPECT_TRUE(reports.empty());
    walk({0, 0, 3}, 15);  // broom tip reaches the piece before the body does
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), "Garbage enter Broom");
}

TEST_F(CharacterTest, WhatItCarriesTurnsWhereTheHeadLooksAndSweepsThere) {
    // The head turns, the body doesn't: a carried broom turns with the head, so it sweeps
    // (and is seen) where the player looks.
    auto* piece = box("Garbage", {2, 0.2f, 0}, {0.4f, 0.4f, 0.4f}, true);
    listen(&piece->gameObject());
    engine::GameObject* held = object("Held", {}, player);
    held->addComponent<engine::TurnWith>()->target = head;
    auto* broom = box("Broom", {}, {0.1f, 0.1f, 1.2f}, false, held);
    broom->transform().setLocalPosition({0, 0.3f, 1.0f});
    head->transform().setLocalRotation(engine::Quat::euler(-30, 90, 0));  // right, looking up
    step();
    EXPECT_NEAR(held->transform().eulerAngles().y, 90.0f, 0.01f);
    EXPECT_NEAR(held->transform().eulerAngles().x, 0.0f, 0.01f) << "only the heading follows";
    walk({3, 0, 0}, 15);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), "Garbage enter Broom");
}

}  // namespace
}  // namespace physics_test
