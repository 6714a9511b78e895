// Animators: named states, a visible walk, easing back to rest, with and without a body.
#include <algorithm>

#include "engine/anim/animator.h"
#include "nav_fixture.h"

namespace nav_test {
namespace {

using engine::Vec3;

// Sets up a customer whose animator poses a child, "Body", instead of the customer itself. The
// child's local height of 1 is the rest height the tests measure against.
class AnimatorTest : public NavTest {
  public:
    AnimatorTest() {
        customer = world->createObject("Customer");
        bodyPart = world->createObject("Body", customer);
        bodyPart->transform().setLocalPosition({0, 1, 0});
        animator = customer->addComponent<engine::Animator>();
    }
    engine::GameObject* customer;
    engine::GameObject* bodyPart;
    engine::Animator* animator;
};

TEST_F(AnimatorTest, WalkBobsAndSwingsTheBodyAndIdleReturnsItToRest) {
    EXPECT_EQ(animator->currentState(), "idle");
    // The limits start inverted, so the first sample replaces each of them.
    float lo = 1e9f, hi = -1e9f, rollLo = 1e9f, rollHi = -1e9f;
    for (int i = 0; i < 120; ++i) {
        animator->Play("walk");  // every frame, as the game does
        frames(1);
        Vec3 p = bodyPart->transform().localPosition();
        float roll = bodyPart->transform().localEulerAngles().z;
        // Angles past 180 are turned into negative ones, 355 becoming -5. Otherwise a lean to the
        // other side would read as a large positive roll and rollLo could not drop below -2.
        if (roll > 180) roll -= 360;
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
        rollLo = std::min(rollLo, roll);
        rollHi = std::max(rollHi, roll);
    }
    EXPECT_TRUE(animator->IsPlaying("walk"));
    EXPECT_GT(hi - lo, 0.03f);
    EXPECT_GE(lo, 1.0f - 1e-4f);  // it rises from its rest height, never sinks below
    EXPECT_LT(rollLo, -2.0f);
    EXPECT_GT(rollHi, 2.0f);

    animator->Play("idle");
    // The return to rest is eased over time, so it needs frames to finish before the pose is
    // checked.
    frames(60);
    EXPECT_NEAR(bodyPart->transform().localPosition().y, 1.0f, 1e-3f);
    float roll = bodyPart->transform().localEulerAngles().z;
    // Takes the shorter way round to zero, so a roll of 359.98 counts as 0.02 off.
    EXPECT_NEAR(std::min(roll, 360 - roll), 0.0f, 0.05f);
}

TEST_F(AnimatorTest, AuthoredStatesReplaceTheBuiltInOnesAndUnknownNamesLogOnce) {
    // Once a state is authored, the built-in "walk" can no longer be found, and the five calls
    // below all miss.
    animator->states = {{"sway", 1.0f, 0.0f, 10.0f, 0.0f}};
    for (int i = 0; i < 5; ++i)
        animator->Play("walk");
    EXPECT_EQ(world->log().count("Animator 'Customer' has no state 'walk'"), 1u);
    animator->Play("sway");
    frames(15);  // a quarter stride in: leaning well over
    float roll = bodyPart->transform().localEulerAngles().z;
    EXPECT_GT(roll, 4.0f);
    // This state leans the body without lifting it, so the height stays at rest.
    EXPECT_NEAR(bodyPart->transform().localPosition().y, 1.0f, 1e-4f);
}

TEST_F(NavTest, AnAnimatorPosingItsOwnObjectReturnsItToWhereItStood) {
    // No body child: the animator bobs and turns the object itself, and nothing else moves it.
    auto* walker = world->createObject("Walker");
    // Place and turn are both away from zero, so an animator that reset the object to the origin
    // would be caught.
    walker->transform().setLocalPosition({3, 0, 4});
    walker->transform().setLocalEulerAngles({0, 30, 0});
    auto* animator = walker->addComponent<engine::Animator>();
    // A long walk lets small errors pile up: a drift of 0.00001 a frame would reach 0.006 after
    // 600 frames, beyond the 0.001 allowed below.
    for (int i = 0; i < 600; ++i) {
        animator->Play("walk");
        frames(1);
    }
    animator->Play("idle");
    frames(120);
    Vec3 p = walker->transform().localPosition();
    EXPECT_NEAR(p.x, 3.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.0f, 1e-3f);
    EXPECT_NEAR(p.z, 4.0f, 1e-3f);
    EXPECT_NEAR(walker->transform().localEulerAngles().y, 30.0f, 0.05f);
}

TEST_F(AnimatorTest, PausedGameHoldsThePose) {
    animator->Play("walk");
    frames(20);
    Vec3 held = bodyPart->transform().localPosition();
    world->time().setTimeScale(0);
    frames(30);
    // With time at zero nothing may move, so the pose is compared for equality rather than
    // closeness.
    EXPECT_EQ(bodyPart->transform().localPosition(), held);
}

TEST_F(NavTest, AgentWithAnAnimatorOnItsOwnObjectStillWalksThere) {
    ground(20);
    ASSERT_TRUE(nav->rebuild());
    engine::NavMeshAgent* a = agent("Customer", {-5, 0, 0});
    auto* anim = a->gameObject().addComponent<engine::Animator>();
    float lowest = 1e9f, highest = -1e9f;
    // The loop ends on arrival or after 360 frames, so the distance is checked again below to tell
    // the two apart.
    for (int i = 0; i < 60 * 6 && distance(a->position(), {5, 0, 0}) > 0.6f; ++i) {
        anim->Play("walk");
        a->SetDestination({5, 0, 0});
        frames(1);
        lowest = std::min(lowest, a->position().y);
        highest = std::max(highest, a->position().y);
    }
    EXPECT_LE(distance(a->position(), {5, 0, 0}), 0.6f);
    // Agent and animator share one object here, so the bob shows up in the agent's own position.
    EXPECT_GT(highest - lowest, 0.01f);  // it bobbed on the way
}

}  // namespace
}  // namespace nav_test
