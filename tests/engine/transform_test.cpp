/*
 * Checks rotations and the parent-child transform chain by comparing vectors within a tolerance,
 * because the trigonometry leaves small float errors.
 */
#include <gtest/gtest.h>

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
    // Near x = -90 the z and y turns share an axis, so many angle triples describe one rotation.
    // The test therefore compares a rotated vector and not the angles themselves.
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
    // Scale, then rotation, then position: (1, 0, 0) doubles to (2, 0, 0), the 90 degree y turn
    // makes it (0, 0, -2), and the parent's offset gives (10, 0, -2).
    expectNear(child->transform().position(), Vec3{10, 0, -2});
    child->transform().setPosition({0, 0, 0});
    expectNear(child->transform().position(), Vec3{0, 0, 0});
    // Moving to the root keeps where it is in the world.
    child->transform().setPosition({3, 4, 5});
    child->setParent(nullptr);
    expectNear(child->transform().localPosition(), Vec3{3, 4, 5});
    // The child's own scale was 1; it takes over the parent's 2 so that its world size stays the
    // same.
    expectNear(child->transform().localScale(), Vec3{2, 2, 2});
}
