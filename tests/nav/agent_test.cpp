// Agents: reaching a point around an obstacle, being off the mesh, avoiding each other,
// triggers, determinism.
#include <cmath>

#include "engine/core/type_builder.h"
#include "nav_fixture.h"

namespace nav_test {
namespace {

using engine::Vec3;

// Walks every frame the way the game's customers do: the destination is set again and
// again, and arrival is "within 0.6".
int walkUntilNear(NavTest& t, engine::NavMeshAgent* a, Vec3 goal, int maxFrames,
                  const std::function<void()>& eachFrame = {}) {
    // The distance is checked before each step, so the result is the number of frames walked: 0
    // when already near, -1 when maxFrames steps did not end in a successful check. `eachFrame`
    // sees the position after the step.
    for (int i = 0; i < maxFrames; ++i) {
        if (distance(a->position(), goal) <= 0.6f) return i;
        a->SetDestination(goal);
        t.frames(1);
        if (eachFrame) eachFrame();
    }
    return -1;
}

TEST_F(NavTest, AgentReachesAPointBehindAWall) {
    ground(30);
    box("Wall", {0, 1, 0}, {10, 2, 0.5f});
    ASSERT_TRUE(nav->rebuild());
    engine::NavMeshAgent* a = agent("Customer", {0, 0, -5});
    a->speed = 3;
    ASSERT_TRUE(a->isOnNavMesh());
    Vec3 goal{0, 0, 5};
    bool insideWall = false;
    float firstRemaining = -1;
    int took = walkUntilNear(*this, a, goal, 60 * 15, [&] {
        Vec3 p = a->position();
        // The wall spans x -5 to 5 and z -0.25 to 0.25. The flag latches, so a single frame inside
        // it fails the test.
        insideWall = insideWall || (std::fabs(p.x) < 5.0f && std::fabs(p.z) < 0.25f);
        // Sampled once, on the first frame with a path, while nearly the whole route is still
        // ahead; -1 marks it as not taken yet.
        if (firstRemaining < 0 && a->hasPath()) firstRemaining = a->remainingDistance();
    });
    ASSERT_GE(took, 0) << "stopped at " << a->position().x << ", " << a->position().z;
    EXPECT_FALSE(insideWall);
    // Around the wall is longer than straight through it (10).
    EXPECT_GT(firstRemaining, 12.0f);
    // Round a wall end at x = 5 the route is at least 2 * 6.9 + 0.5 = 14.3 units. Less the 0.6
    // arrival margin, that is about 4.6 seconds at speed 3, so an arrival within 240 frames would
    // mean a shortcut or too much speed.
    EXPECT_GT(took, 60 * 4);  // ~14 units at 3 a second
    EXPECT_TRUE(a->hasPath());
    EXPECT_LT(a->remainingDistance(), 0.6f);
    // It faces the way it walked last (roughly towards +z, the goal).
    EXPECT_GT(a->transform().forward().z, 0.3f);
}

TEST_F(NavTest, AgentOffTheMeshLogsOnceAndStaysPut) {
    ground(10);
    ASSERT_TRUE(nav->rebuild());
    engine::NavMeshAgent* a = agent("Lost", {40, 0, 40});
    EXPECT_FALSE(a->isOnNavMesh());
    // The line is already there before any destination is set, and the loop below must not add to
    // it. ASSERT, because the next check reads entry 0.
    ASSERT_EQ(world->log().size(), 1u);
    EXPECT_NE(world->log().linesSince(0)[0].text.find("'Lost'"), std::string::npos);
    for (int i = 0; i < 30; ++i) {
        EXPECT_FALSE(a->SetDestination({0, 0, 0}));
        frames(1);
    }
    EXPECT_EQ(a->position(), (Vec3{40, 0, 40}));
    EXPECT_EQ(world->log().size(), 1u);
    // Moved onto the mesh by game code, it walks again.
    a->transform().setPosition({2, 0, 2});
    frames(1);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_GE(walkUntilNear(*this, a, {-2, 0, -2}, 300), 0);
}

TEST_F(NavTest, DestinationFarFromTheMeshIsRefusedWithOneLine) {
    ground(10);
    ASSERT_TRUE(nav->rebuild());
    engine::NavMeshAgent* a = agent("Customer", {0, 0, 0});
    // The ground ends at z = 5, so this goal lies 45 units beyond it. Ten refusals share one log
    // line, and they must not stop the reachable goal below from being accepted.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(a->SetDestination({0, 0, 50}));
    EXPECT_EQ(world->log().size(), 1u);
    EXPECT_TRUE(a->SetDestination({3, 0, 3}));
}

TEST_F(NavTest, AgentsWalkingHeadOnKeepApart) {
    ground(30);
    ASSERT_TRUE(nav->rebuild());
    engine::NavMeshAgent* a = agent("A", {0, 0, -8});
    engine::NavMeshAgent* b = agent("B", {0, 0, 8});
    float closest = 1e9f;
    bool aDone = false, bDone = false;
    for (int i = 0; i < 60 * 15 && !(aDone && bDone); ++i) {
        a->SetDestination({0, 0, 8});
        b->SetDestination({0, 0, -8});
        frames(1);
        // Measured after every frame, on the ground plane only, so a difference in height can't
        // pass for separation.
        Vec3 d = a->position() - b->position();
        closest = std::min(closest, std::sqrt(d.x * d.x + d.z * d.z));
        // Arrival latches, since avoidance may push an agent off its goal again while the other is
        // still walking.
        aDone = aDone || distance(a->position(), {0, 0, 8}) <= 0.6f;
        bDone = bDone || distance(b->position(), {0, 0, -8}) <= 0.6f;
    }
    EXPECT_TRUE(aDone);
    EXPECT_TRUE(bDone);
    EXPECT_GT(closest, 0.5f);  // radius 0.4 each: they stepped aside, not through
}

TEST_F(NavTest, PausedGameHoldsAgents) {
    ground(20);
    ASSERT_TRUE(nav->rebuild());
    engine::NavMeshAgent* a = agent("Customer", {0, 0, 0});
    a->SetDestination({8, 0, 0});
    frames(30);
    Vec3 before = a->position();
    // The agent must be under way first, or standing still afterwards would prove nothing.
    EXPECT_GT(before.x, 0.5f);
    world->time().setTimeScale(0.0001f);
    frames(60);
    EXPECT_NEAR(a->position().x, before.x, 0.01f);
}

struct Count : engine::Component {
    int enters = 0;
    void onTriggerEnter(engine::Collider&) override { ++enters; }
};

TEST_F(NavTest, WalkingAgentWithABodySetsOffTriggers) {
    ground(20);
    ASSERT_TRUE(nav->rebuild());
    // Added after the rebuild, so the mesh has no part in this test. The volume covers x 4 to 8,
    // and the goal at x = 6 is its middle.
    auto* volume = box("Cafe", {6, 1, 0}, {4, 2, 4});
    volume->setTrigger(true);
    engine::registerType<Count>(registry, "Count");
    Count* count = volume->gameObject().addComponent<Count>();
    engine::NavMeshAgent* a = agent("Customer", {-6, 0, 0});
    a->gameObject().addComponent<engine::Rigidbody>()->isKinematic = true;
    auto* cap = a->gameObject().addComponent<engine::CapsuleCollider>();
    cap->setRadius(0.4f);
    // Raises the capsule to the volume's mid-height, as the agent's own position is at floor
    // level.
    cap->setCenter({0, 1, 0});
    ASSERT_GE(walkUntilNear(*this, a, {6, 0, 0}, 60 * 10), 0);
    // The walk ends inside the volume, so its near face is crossed once and the count must not
    // grow while the agent stays within.
    EXPECT_EQ(count->enters, 1);
}

// Runs eight agents across a pillar in a world of its own, so nothing carries over from one run to
// the next, and returns their final positions in creation order.
std::vector<Vec3> crowdRun() {
    NavTest t;
    t.ground(30);
    t.box("Pillar", {0, 1, 0}, {2, 2, 2});
    t.nav->rebuild();
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < 8; ++i) {
        float angle = i * 2 * engine::kPi / 8;
        agents.push_back(t.agent("A", {8 * std::cos(angle), 0, 8 * std::sin(angle)}));
    }
    for (int f = 0; f < 300; ++f) {
        for (size_t i = 0; i < agents.size(); ++i) {
            // Four steps of 45 degrees on is the opposite side of the circle: agent 0 starts at
            // (8, 0, 0) and heads for (-8, 0, 0). All the straight routes meet at the pillar,
            // which forces avoidance.
            float angle = (static_cast<float>(i) + 4) * 2 * engine::kPi / 8;
            agents[i]->SetDestination({8 * std::cos(angle), 0, 8 * std::sin(angle)});
        }
        t.frames(1);
    }
    std::vector<Vec3> out;
    for (auto* a : agents)
        out.push_back(a->position());
    return out;
}

TEST(NavDeterminism, SameInputsGiveSamePositions) {
    auto a = crowdRun();
    auto b = crowdRun();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // Compared exactly on purpose: a tolerance would hide small differences between runs.
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].z, b[i].z);
    }
}

}  // namespace
}  // namespace nav_test
