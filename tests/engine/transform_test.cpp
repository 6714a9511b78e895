/*
 * Checks how local position, rotation and scale combine into world poses through a chain of
 * parents. Positions are compared by component within a small tolerance, and rotations mostly by
 * turning a vector, since different angles can describe the same turn. The later tests change
 * something above an object whose pose is already known and read it again, so a kept pose that was
 * not refreshed shows up as a mismatch.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "tests/support/test_world.h"

using engine::Quat;
using engine::Vec3;

static void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, EulerAnglesApplyZThenXThenY) {
    // z 90 takes x to y; then x 90 takes y to z; then y 90 takes z to x.
    Quat q = Quat::euler(90, 90, 90);
    expectNear(q * Vec3{1, 0, 0}, Vec3{1, 0, 0});
    expectNear(Quat::euler(0, 0, 90) * Vec3{1, 0, 0}, Vec3{0, 1, 0});
    // With x at about -90 the y and z turns share an axis, so many angle triples give one
    // rotation. The angles read back may differ from those put in, but both must turn the same
    // vector alike.
    Vec3 e = Quat::euler(-90.00001f, 270, 270).eulerAngles();
    expectNear(Quat::euler(e) * Vec3{0.3f, 0.5f, 0.7f},
               Quat::euler(-90.00001f, 270, 270) * Vec3{0.3f, 0.5f, 0.7f});
    expectNear(Quat::euler(10, 20, 30).eulerAngles(), Vec3{10, 20, 30}, 1e-3f);
}

TEST(Transform, WorldAndLocalFollowTheParent) {
    testing_support::TestWorld tw;
    auto* parent = tw->createObject("Parent");
    auto* child = tw->createObject("Child", parent);
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    child->transform().setLocalPosition({1, 0, 0});
    // The local (1, 0, 0) is scaled to (2, 0, 0), turned by y 90 to (0, 0, -2), then moved by the
    // parent's (10, 0, 0).
    expectNear(child->transform().position(), Vec3{10, 0, -2});
    child->transform().setPosition({0, 0, 0});
    expectNear(child->transform().position(), Vec3{0, 0, 0});
    // Moving to the root keeps where it is in the world.
    child->transform().setPosition({3, 4, 5});
    child->setParent(nullptr);
    expectNear(child->transform().localPosition(), Vec3{3, 4, 5});
    // The child's own scale was 1 under a parent of 2; keeping its world size without a parent
    // makes the local scale 2.
    expectNear(child->transform().localScale(), Vec3{2, 2, 2});
}

// World poses are kept between reads: each read here follows a change somewhere above, and
// must match the pose worked out afresh from the local ones.
TEST(Transform, WorldPoseFollowsEveryChangeAbove) {
    testing_support::TestWorld tw;
    auto* top = tw->createObject("Top");
    auto* mid = tw->createObject("Mid", top);
    auto* leaf = tw->createObject("Leaf", mid);
    auto* other = tw->createObject("Other");
    other->transform().setPosition({0, 5, 0});
    mid->transform().setLocalPosition({1, 0, 0});
    leaf->transform().setLocalPosition({0, 0, 2});
    // Climbs from o to the root, scaling, turning and then moving the point by each parent's local
    // values. It reads no world pose, so a stale one cannot hide here. With top at (3, 0, 0) and
    // unturned, leaf's (0, 0, 2) becomes (1, 0, 2), then (4, 0, 2).
    auto afresh = [](engine::GameObject* o) {
        Vec3 p = o->transform().localPosition();
        for (auto* g = o->parent(); g; g = g->parent())
            p = g->transform().localPosition() +
                g->transform().localRotation() * mul(g->transform().localScale(), p);
        return p;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"top moves",
         [&] {
             top->transform().setPosition({3, 0, 0});
         }},
        {"top turns",
         [&] {
             top->transform().setEulerAngles({0, 90, 0});
         }},
        {"top grows",
         [&] {
             top->transform().setLocalScale({2, 2, 2});
         }},
        {"mid turns",
         [&] {
             mid->transform().setLocalEulerAngles({90, 0, 0});
         }},
        {"leaf moves",
         [&] {
             leaf->transform().setLocalPosition({0, 1, 2});
         }},
        {"mid changes parent", [&] { mid->setParent(other, false); }},
        {"old top moves",
         [&] {
             top->transform().setPosition({-8, 0, 0});
         }},
        {"new top moves",
         [&] {
             other->transform().setPosition({0, -5, 1});
         }},
    };
    // Each change builds on those before it. The world position is read first so that there is a
    // kept pose for the change to make stale.
    for (const auto& [what, change] : changes) {
        (void)leaf->transform().position();
        change();
        SCOPED_TRACE(what);
        expectNear(leaf->transform().position(), afresh(leaf));
        // Leaf has no turn of its own, so it must face the way mid does.
        expectNear(leaf->transform().rotation() * Vec3{0, 0, 1},
                   mid->transform().rotation() * Vec3{0, 0, 1});
    }
}

// A prefab's objects are built apart and put under their parent at the end.
TEST(Transform, PrefabBuiltUnderAMovedParentStandsOnIt) {
    testing_support::TempDir dir;
    dir.write("prefabs/post.json",
              R"({"name": "Post", "children": [{"name": "Top", "position": [0, 2, 0]}]})");
    testing_support::TestWorld tw(dir.path());
    auto* base = tw->createObject("Base");
    base->transform().setPosition({4, 0, 0});
    auto* post = tw->instantiatePrefab("prefabs/post.json", base);
    ASSERT_NE(post, nullptr);
    expectNear(post->transform().position(), Vec3{4, 0, 0});
    expectNear(post->child(0)->transform().position(), Vec3{4, 2, 0});
    base->transform().setPosition({0, 0, 7});
    // Moving the base after the build must still carry the prefab's child: (0, 0, 7) plus its
    // local (0, 2, 0).
    expectNear(post->child(0)->transform().position(), Vec3{0, 2, 7});
}
