// Our closed-form ray tests: exact (the point reached lies on the surface, just short of it
// is outside) and in agreement with Bullet's own ray cast on the shapes the physics world
// builds, on random rays that include rays starting inside a shape.
#include "engine/physics/shape_ray.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <random>

#include "engine/physics/physics_internal.h"
#include "engine/physics/shape_overlap.h"
#include "tests/physics/world_shapes.h"

namespace {

using engine::Quat;
using engine::ShapeKind;
using engine::Vec3;
using engine::WorldShape;
using namespace engine::physics_detail;

struct BulletHit {
    bool hit = false;
    float distance = 0;
    Vec3 normal;
};

BulletHit bulletRay(const WorldShape& s, Vec3 origin, Vec3 dir, float length) {
    auto shape = makeShape(s);
    btCollisionObject object;
    object.setCollisionShape(shape.get());
    object.setWorldTransform(toBt(s.center, s.rotation));
    btVector3 from = toBt(origin), to = toBt(origin + dir * length);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), &object,
                                    shape.get(), object.getWorldTransform(), cb);
    BulletHit h;
    h.hit = cb.hasHit();
    h.distance = cb.m_closestHitFraction * length;
    h.normal = engine::normalize(fromBt(cb.m_hitNormalWorld));
    return h;
}

bool grazes(const WorldShape& s, Vec3 origin, Vec3 dir, float length) {
    constexpr float m = 0.045f;
    WorldShape grown = s, shrunk = s;
    grown.halfExtents = s.halfExtents + Vec3{m, m, m};
    grown.radius = s.radius + m;
    shrunk.halfExtents = s.halfExtents - Vec3{m, m, m};
    shrunk.radius = std::max(0.0f, s.radius - m);
    return engine::rayHitsShape(grown, origin, dir, length).has_value() !=
           engine::rayHitsShape(shrunk, origin, dir, length).has_value();
}

TEST(ShapeRay, ExactAndInAgreementWithBulletsRayCast) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-3, 3), size(0.1f, 1.5f), angle(0, 360), unit(-1, 1);
    std::uniform_int_distribution<int> kind(0, 2), axis(0, 2);
    int hits = 0, compared = 0;
    for (int i = 0; i < 4000; ++i) {
        WorldShape s;
        s.kind = static_cast<ShapeKind>(kind(rng));
        s.center = {pos(rng) * 0.3f, pos(rng) * 0.3f, pos(rng) * 0.3f};
        s.rotation = Quat::euler({angle(rng), angle(rng), angle(rng)});
        s.halfExtents = {size(rng), size(rng), size(rng)};
        s.radius = size(rng) * 0.6f;
        s.halfHeight = size(rng);
        s.axis = axis(rng);
        Vec3 origin{pos(rng), pos(rng), pos(rng)};
        // Mostly toward the shape, so that hits are common.
        Vec3 dir = engine::normalize(s.center - origin + Vec3{unit(rng), unit(rng), unit(rng)});
        float length = 8;
        auto ours = engine::rayHitsShape(s, origin, dir, length);
        BulletHit theirs = bulletRay(s, origin, dir, length);
        // Bullet rounds a box's edges by its margin and stops its search within a tolerance:
        // near misses and grazing hits may go either way.
        if (ours) {
            // Exact: the point reached is on the surface, and just short of it is outside.
            Vec3 at = origin + dir * ours->distance;
            EXPECT_TRUE(engine::shapesOverlap(s, testing_support::sphere(at, 1e-3f)))
                << "ray " << i;
            if (ours->distance > 2e-2f && engine::dot(ours->normal, dir) < -0.05f) {
                EXPECT_FALSE(
                    engine::shapesOverlap(s, testing_support::sphere(at - dir * 1e-2f, 1e-4f)))
                    << "ray " << i;
            }
            EXPECT_LT(engine::dot(ours->normal, dir), 0) << "ray " << i;
        }
        // Bullet rounds a box's edges by its margin and stops its search within a tolerance
        // (its hits come up to several centimetres early): compare away from grazing rays.
        if (grazes(s, origin, dir, length)) continue;
        ++compared;
        ASSERT_EQ(ours.has_value(), theirs.hit) << "ray " << i;
        if (!ours) continue;
        ++hits;
        EXPECT_NEAR(ours->distance, theirs.distance, 0.1f) << "ray " << i;
        EXPECT_GE(ours->distance, theirs.distance - 1e-3f) << "ray " << i;
    }
    EXPECT_GT(hits, 1000);
    EXPECT_GT(compared, 3500);
}

}  // namespace
