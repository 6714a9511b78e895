// Building the navigation mesh: walkable surfaces, obstacles, what is left out, failures.
#include "nav_fixture.h"

namespace nav_test {
namespace {

using engine::Vec3;

TEST_F(NavTest, WalkableGroundWithAHoleWhereTheObstacleStands) {
    ground(20);
    box("Crate", {0, 1, 0}, {2, 2, 2});
    box("Sensor", {5, 1, 5}, {2, 2, 2})->setTrigger(true);  // triggers don't block
    ASSERT_TRUE(nav->rebuild());
    EXPECT_GT(nav->polygonCount(), 0);
    EXPECT_TRUE(nav->samplePosition({5, 0, -5}, 0.5f));
    EXPECT_TRUE(nav->samplePosition({5, 0, 5}, 0.5f));
    // Inside the crate (and a radius around it) there is no floor.
    EXPECT_FALSE(nav->samplePosition({0, 0, 0}, 0.5f));
    EXPECT_FALSE(nav->samplePosition({1.2f, 0, 0}, 0.1f));
    // The top of the crate is not ground: only marked surfaces walk.
    EXPECT_FALSE(nav->samplePosition({0, 2, 0}, 0.5f));
    auto on = nav->samplePosition({3, 0.3f, 3}, 1.0f);
    ASSERT_TRUE(on);
    EXPECT_NEAR(on->y, 0.0f, 0.25f);
}

TEST_F(NavTest, PathGoesAroundAWall) {
    ground(30);
    box("Wall", {0, 1, 0}, {10, 2, 0.5f});
    ASSERT_TRUE(nav->rebuild());
    auto path = nav->findPath({0, 0, -5}, {0, 0, 5});
    ASSERT_GE(path.size(), 3u);
    EXPECT_NEAR(path.front().z, -5.0f, 0.3f);
    EXPECT_NEAR(path.back().z, 5.0f, 0.3f);
    bool around = false;
    for (Vec3 p : path)
        around = around || std::fabs(p.x) > 5.0f;
    EXPECT_TRUE(around);
}

TEST_F(NavTest, IgnoredCollidersNeitherBlockNorCarry) {
    ground(30);
    // A wall across the whole ground with a doorway, and a door standing in it.
    box("WallLeft", {-8.5f, 1.5f, 0}, {13, 3, 0.5f});
    box("WallRight", {8.5f, 1.5f, 0}, {13, 3, 0.5f});
    auto* door = box("Door", {0, 1.5f, 0}, {4, 3, 0.2f});
    ASSERT_TRUE(nav->rebuild());
    EXPECT_TRUE(nav->findPath({0, 0, -5}, {0, 0, 5}).empty());  // shut: no way through
    door->gameObject().addComponent<engine::NavMeshIgnore>();
    ASSERT_TRUE(nav->rebuild());
    auto path = nav->findPath({0, 0, -5}, {0, 0, 5});
    ASSERT_GE(path.size(), 2u);
    EXPECT_NEAR(path.back().z, 5.0f, 0.3f);
}

TEST_F(NavTest, MovingBodiesAgentsAndTheirCollidersAreNotBaked) {
    ground(20);
    auto* cart = box("Cart", {3, 0.5f, 0}, {2, 1, 2});
    cart->gameObject().addComponent<engine::Rigidbody>()->isKinematic = true;
    engine::NavMeshAgent* a = agent("Walker", {-3, 0, 0});
    a->gameObject().addComponent<engine::CapsuleCollider>();
    ASSERT_TRUE(nav->rebuild());
    EXPECT_TRUE(nav->samplePosition({3, 0, 0}, 0.3f));
    EXPECT_TRUE(nav->samplePosition({-3, 0, 0}, 0.3f));
    EXPECT_TRUE(a->isOnNavMesh());
}

TEST_F(NavTest, SceneLoadBuildsTheMeshFromItsMarkedSurfaces) {
    ASSERT_TRUE(world->loadScene("street")) << world->log().linesSince(0).back().text;
    EXPECT_TRUE(nav->hasMesh());
    EXPECT_GT(nav->lastBuildMilliseconds(), 0.0);
    // The pavement is walkable, the building on it is not, the roof is not.
    EXPECT_TRUE(nav->samplePosition({-8, 0, 0}, 0.5f));
    EXPECT_FALSE(nav->samplePosition({0, 0, 6}, 0.5f));
    engine::NavMeshAgent* a = world->find("Customer")->getComponent<engine::NavMeshAgent>();
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_FLOAT_EQ(a->speed, 2.5f);
    EXPECT_FLOAT_EQ(a->radius, 0.3f);
}

TEST_F(NavTest, SurfacesThatGiveNoMeshLogOneLineAndAgentsStayPut) {
    // A marked surface too steep to walk on.
    auto* slope = box("Ramp", {0, 0, 0}, {10, 0.5f, 10});
    slope->transform().setEulerAngles({70, 0, 0});
    slope->gameObject().addComponent<engine::NavMeshSurface>();
    engine::NavMeshAgent* a = agent("Customer", {0, 1, 0});
    EXPECT_FALSE(nav->rebuild());
    EXPECT_FALSE(nav->hasMesh());
    size_t lines = world->log().size();
    EXPECT_EQ(lines, 1u);
    EXPECT_NE(world->log().linesSince(0)[0].text.find("No navigation mesh"), std::string::npos);
    EXPECT_FALSE(a->SetDestination({5, 0, 5}));
    frames(60);
    EXPECT_EQ(a->position(), (Vec3{0, 1, 0}));
    EXPECT_FLOAT_EQ(a->remainingDistance(), 0.0f);
    EXPECT_EQ(world->log().size(), lines);
}

TEST_F(NavTest, ASceneWithoutNavigationSaysNothing) {
    box("Wall", {0, 0, 0}, {1, 1, 1});
    EXPECT_FALSE(nav->rebuild());
    EXPECT_EQ(world->log().size(), 0u);
}

}  // namespace
}  // namespace nav_test

namespace nav_test {
namespace {

// A ground several tiles across: the mesh is the same however many threads build it, and
// agents walk across tile edges.
TEST_F(NavTest, TiledBuildIsTheSameOnAnyNumberOfThreadsAndWalksAcrossTiles) {
    ground(100);
    for (int i = 0; i < 12; ++i)
        box("Block", {-40.0f + 7.0f * i, 1.5f, (i % 3 - 1) * 20.0f}, {3, 3, 3});
    auto triangles = [&](int threads) {
        nav->settings.buildThreads = threads;
        EXPECT_TRUE(nav->rebuild());
        std::vector<engine::Vec3> v;
        std::vector<int> idx;
        nav->appendTriangles(v, idx);
        return v;
    };
    auto one = triangles(1);
    auto four = triangles(4);
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(one, four);
    auto path = nav->findPath({-45, 0, -45}, {45, 0, 45});
    ASSERT_GE(path.size(), 2u);
    EXPECT_NEAR(path.back().x, 45.0f, 0.5f);
    EXPECT_NEAR(path.back().z, 45.0f, 0.5f);
}

}  // namespace
}  // namespace nav_test
