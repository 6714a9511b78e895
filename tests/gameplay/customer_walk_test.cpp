// The customer's walker: one index over two loops, the reach of a point, and a real walk
// over the navigation mesh.
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/nav/nav_agent.h"
#include "game/cafe/customer_wandering.h"
#include "gameplay_fixture.h"

namespace gameplay_test {
namespace {

using engine::Vec3;

class Walker : public GameplayTest {
  public:
    Walker() : GameplayTest(true) {}

  protected:
    void SetUp() override { play_and_skip(8); }
    engine::GameObject* point(Vec3 p) {
        engine::GameObject* o = world->createObject("Point");
        o->transform().setPosition(p);
        return o;
    }
    // A customer at `at` with its two loops; with `walking` it has an agent and an animator.
    game::CustomerWandering* customer(Vec3 at, std::vector<Vec3> outdoor, std::vector<Vec3> inner,
                                      bool walking = false) {
        engine::GameObject* o = world->createObject("Customer");
        o->setTag("Customer");
        o->transform().setPosition(at);
        if (walking) {
            o->addComponent<engine::NavMeshAgent>();
            o->addComponent<engine::Animator>();
        }
        auto* w = o->addComponent<game::CustomerWandering>();
        for (Vec3 p : outdoor)
            w->waypoints.emplace_back(point(p));
        for (Vec3 p : inner)
            w->Inwaypoints.emplace_back(point(p));
        return w;
    }
};

TEST_F(Walker, APointWithinReachCountsAsReached) {
    struct Case {
        float distance;
        int next;
    } cases[] = {{0.0f, 1}, {0.6f, 1}, {0.61f, 0}, {5.0f, 0}};
    for (const auto& c : cases) {
        auto* w = customer({c.distance, 0, 0}, {{0, 0, 0}, {10, 0, 0}}, {});
        w->MoveOnWayPoints(w->waypoints);
        EXPECT_EQ(w->currentWaypoint, c.next) << c.distance;
    }
}

TEST_F(Walker, TheLastPointLeadsBackToTheFirstAndALoopOfOneStaysAtZero) {
    auto* w = customer({10, 0, 0}, {{0, 0, 0}, {10, 0, 0}}, {});
    w->currentWaypoint = 1;
    w->MoveOnWayPoints(w->waypoints);
    EXPECT_EQ(w->currentWaypoint, 0);
    auto* one = customer({0, 0, 0}, {{0, 0, 0}}, {});
    one->MoveOnWayPoints(one->waypoints);
    EXPECT_EQ(one->currentWaypoint, 0);
}

TEST_F(Walker, TheCafeFlagChoosesTheLoopAndTheIndexIsKept) {
    auto* w = customer({-10, 0, -10}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
                       {{10, 0, 5}, {11, 0, 5}, {12, 0, 5}}, true);
    w->currentWaypoint = 2;
    frames(1);
    EXPECT_EQ(w->currentState, game::EnemyStates::Patrolling);
    auto* agent = w->gameObject().getComponent<engine::NavMeshAgent>();
    EXPECT_EQ(agent->destination(), (Vec3{2, 0, 0}));
    director().CafeIsOpen = true;
    frames(1);
    EXPECT_EQ(w->currentState, game::EnemyStates::MovingToDestination);
    EXPECT_EQ(w->currentWaypoint, 2);
    EXPECT_EQ(agent->destination(), (Vec3{12, 0, 5}));
    EXPECT_TRUE(w->gameObject().getComponent<engine::Animator>()->IsPlaying("walk"));
}

TEST_F(Walker, SwitchingToAShorterLoopStartsItFromItsFirstPoint) {
    auto* w = customer({50, 0, 50}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{80, 0, 0}});
    w->currentWaypoint = 2;
    director().CafeIsOpen = true;
    frames(1);
    EXPECT_EQ(w->currentWaypoint, 0);
}

TEST_F(Walker, AStandingCustomerDoesNothing) {
    auto* w = customer({0, 0, 0}, {{0, 0, 0}, {5, 0, 0}}, {}, true);
    w->chk = false;
    frames(5);
    EXPECT_EQ(w->currentWaypoint, 0);
    EXPECT_FALSE(w->gameObject().getComponent<engine::Animator>()->IsPlaying("walk"));
}

TEST_F(Walker, WalksItsOutdoorLoopOverTheMesh) {
    auto* w = customer({0, 0, -20}, {{0, 0, -10}, {8, 0, -10}}, {}, true);
    engine::Vec3 start = w->transform().position();
    seconds(4);
    EXPECT_GT(engine::distance(w->transform().position(), start), 5.0f);
    EXPECT_EQ(w->currentWaypoint, 1);  // reached the first point, heading for the second
    int frame = 0;
    while (w->currentWaypoint == 1 && frame++ < 240)
        frames(1);
    EXPECT_EQ(w->currentWaypoint, 0);  // reached the second: round again
    // Reached within reach; the check is from above, as the feet stand on the street's top
    // (0.1) and the animator's stride lifts the body a little after the walker has looked.
    Vec3 at = w->transform().position();
    EXPECT_LE(std::hypot(at.x - 8, at.z + 10), 0.6f);
}

TEST_F(Walker, ACustomerHeldUpWalksItsOwnWayForAMomentThenStepsRoundOthersAgain) {
    auto* w = customer({0, 0, -20}, {{0, 0, -10}, {8, 0, -10}}, {}, true);
    auto* agent = w->gameObject().getComponent<engine::NavMeshAgent>();
    agent->avoidanceQuality = 2;
    seconds(1);
    EXPECT_EQ(agent->avoidanceQuality, 2) << "walking freely, it keeps stepping round others";
    agent->speed = 0;               // held where it stands, its path still ahead of it
    seconds(game::kHeldUp + 0.5f);  // it slows to a stop first
    EXPECT_EQ(agent->avoidanceQuality, 0);
    seconds(game::kGoOwnWay);
    EXPECT_EQ(agent->avoidanceQuality, 2);
    agent->speed = 2;
    seconds(game::kHeldUp + 0.1f);
    EXPECT_EQ(agent->avoidanceQuality, 2) << "getting nearer again, it needs no way of its own";
}

}  // namespace
}  // namespace gameplay_test
