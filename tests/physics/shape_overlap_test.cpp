// The trigger volumes' own overlap test: a table of the cases that separate a right answer
// from a near one, and agreement with Bullet's general narrow phase on random pairs.
#include "engine/physics/shape_overlap.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "tests/physics/world_shapes.h"

namespace {

using engine::Quat;
using engine::ShapeKind;
using engine::Vec3;
using engine::WorldShape;

using testing_support::box;
using testing_support::capsule;
using testing_support::sphere;

// Checks engine::shapesOverlap in two ways. Hand-placed pairs carry a known answer and are asked
// in both argument orders. Random pairs have no known answer, so each is also converted to Bullet
// shapes and poses, and the sign of Bullet's signed distance serves as the expected result. Pairs
// too near contact are dropped, and closing counts check that enough pairs with each answer were
// left.
struct Case {
    const char* name;
    WorldShape a, b;
    bool overlap;
};

TEST(ShapeOverlap, CasesAtTheEdges) {
    const Vec3 unit{1, 1, 1};
    // A quarter-turn's half about y swings the box's corners out to 1.41 on x and z, while its
    // faces stay 1 from the centre. The sphere at (1.25, 0, 1.25) is 1.77 out along a face normal,
    // so a gap of 0.77 exceeds its radius of 0.5 although the bounds overlap.
    const Quat turned45 = Quat::euler({0, 45, 0});
    // Extents are half sizes, and exact contact counts as overlap. Most rows come in pairs on
    // either side of a threshold: from (1.5, 1.5) to the box edge at (1, 1) is 0.707, so radius
    // 0.6 misses and 0.75 hits.
    const Case cases[] = {
        {"SpheresTouching", sphere({0, 0, 0}, 1), sphere({2, 0, 0}, 1), true},
        {"SpheresApart", sphere({0, 0, 0}, 1), sphere({2.01f, 0, 0}, 1), false},
        {"SphereOffABoxCorner", box({0, 0, 0}, unit), sphere({1.5f, 1.5f, 0}, 0.6f), false},
        {"SphereOnABoxCorner", box({0, 0, 0}, unit), sphere({1.5f, 1.5f, 0}, 0.75f), true},
        {"SphereDeepInsideABox", box({0, 0, 0}, {10, 10, 10}), sphere({1, 2, 3}, 0.3f), true},
        {"CapsuleAcrossABoxEdge", box({0, 0, 0}, unit), capsule({1.3f, 1.3f, 0}, 0.45f, 3, 2),
         true},
        {"CapsuleAlongsideABoxEdge", box({0, 0, 0}, unit), capsule({1.3f, 1.3f, 0}, 0.4f, 3, 2),
         false},
        {"CapsulePiercingABoxThroughAndThrough", box({0, 0, 0}, unit),
         capsule({0, 0, 0}, 0.01f, 5, 0), true},
        {"CapsuleEndCapNearASphere", capsule({0, 0, 0}, 0.5f, 1, 1), sphere({0, 1.95f, 0}, 0.5f),
         true},
        {"CapsuleEndCapShortOfASphere", capsule({0, 0, 0}, 0.5f, 1, 1), sphere({0, 2.05f, 0}, 0.5f),
         false},
        {"SkewCapsulesCrossing", capsule({0, 0, 0}, 0.2f, 2, 0), capsule({0, 0.35f, 0}, 0.2f, 2, 2),
         true},
        {"SkewCapsulesPassing", capsule({0, 0, 0}, 0.2f, 2, 0), capsule({0, 0.45f, 0}, 0.2f, 2, 2),
         false},
        {"ParallelCapsulesSideBySide", capsule({0, 0, 0}, 0.5f, 1, 1),
         capsule({0.99f, 0.5f, 0}, 0.5f, 1, 1), true},
        {"BoxesFaceToFace", box({0, 0, 0}, unit), box({2, 0.5f, 0}, unit), true},
        {"BoxesApart", box({0, 0, 0}, unit), box({2.01f, 0, 0}, unit), false},
        // Turned boxes whose bounds overlap but whose corners miss: only an edge axis says so.
        {"TurnedBoxesEdgeToEdgeApart", box({0, 0, 0}, unit, Quat::euler({45, 0, 0})),
         box({2.5f, 0, 1.5f}, unit, Quat::euler({0, 0, 45})), false},
        {"TurnedBoxesEdgeToEdgeMeeting", box({0, 0, 0}, unit, Quat::euler({45, 0, 0})),
         box({2.3f, 0, 0}, unit, Quat::euler({0, 0, 45})), true},
        {"TurnedBoxCornerShortOfASphere", box({0, 0, 0}, unit, turned45),
         sphere({1.25f, 0, 1.25f}, 0.5f), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::shapesOverlap(c.a, c.b), c.overlap) << c.name;
        // The answer must not depend on which shape comes first.
        EXPECT_EQ(engine::shapesOverlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
    }
}

// ---- agreement with Bullet ----------------------------------------------------------------

std::unique_ptr<btConvexShape> bulletShape(const WorldShape& s) {
    switch (s.kind) {
        case ShapeKind::Box: {
            auto b = std::make_unique<btBoxShape>(
                btVector3(s.halfExtents.x, s.halfExtents.y, s.halfExtents.z));
            // Bullet rounds a box's corners by its margin in this test, so a larger margin would
            // shift its distances near edges and corners.
            b->setMargin(0.001f);  // nearly sharp, as ours are
            return b;
        }
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ShapeKind::Capsule:
            // Bullet's capsule height runs between the cap centres and leaves the caps out:
            // halfHeight 1 with radius 0.5 passes 2, for 3 overall.
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, 2 * s.halfHeight);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, 2 * s.halfHeight);
            return std::make_unique<btCapsuleShape>(s.radius, 2 * s.halfHeight);
    }
    // Reached only by a kind with no case above; bulletDistance uses the result unchecked, so a
    // new kind needs its own case.
    return nullptr;
}

btTransform bulletPose(const WorldShape& s) {
    return btTransform(btQuaternion(s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w),
                       btVector3(s.center.x, s.center.y, s.center.z));
}

// Bullet's signed distance between the shapes (negative when they overlap).
float bulletDistance(const WorldShape& a, const WorldShape& b) {
    // These own the shapes; the detector keeps only raw pointers, so they must outlive it.
    auto sa = bulletShape(a), sb = bulletShape(b);
    btVoronoiSimplexSolver simplex;
    // GJK measures the gap between separate shapes; once they overlap, this solver supplies the
    // depth that makes the distance negative.
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(sa.get(), sb.get(), &simplex, &epa);
    btDiscreteCollisionDetectorInterface::ClosestPointInput in;
    in.m_transformA = bulletPose(a);
    in.m_transformB = bulletPose(b);
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    // No result counts as far apart: 1e9 passes the caller's boundary filter and reads as no
    // overlap.
    return out.m_hasResult ? out.m_distance : 1e9f;
}

TEST(ShapeOverlap, AgreesWithBulletOnRandomPairsClearOfTheBoundary) {
    // The fixed seed repeats the same pairs on every run of a build, so a reported pair number can
    // be found again.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-2, 2), size(0.1f, 1.5f), angle(0, 360);
    std::uniform_int_distribution<int> kind(0, 2), axis(0, 2);
    auto shape = [&] {
        Vec3 c{pos(rng), pos(rng), pos(rng)};
        Quat r = Quat::euler({angle(rng), angle(rng), angle(rng)});
        switch (kind(rng)) {
            case 0:
                return box(c, {size(rng), size(rng), size(rng)}, r);
            case 1:
                return sphere(c, size(rng));
            default:
                return capsule(c, size(rng) * 0.5f, size(rng), axis(rng), r);
        }
    };
    int compared = 0, overlapping = 0;
    for (int i = 0; i < 3000; ++i) {
        WorldShape a = shape(), b = shape();
        float d = bulletDistance(a, b);
        // A distance of -0.01 is skipped, while -0.03 must be reported as overlapping.
        if (std::fabs(d) < 0.02f) continue;  // too close to call for either
        ++compared;
        overlapping += d < 0;
        ASSERT_EQ(engine::shapesOverlap(a, b), d < 0)
            << "pair " << i << ": Bullet's distance " << d << ", kinds " << static_cast<int>(a.kind)
            << " and " << static_cast<int>(b.kind);
    }
    // Both answers come up often enough for the comparison to mean something.
    EXPECT_GT(compared, 2500);
    EXPECT_GT(overlapping, 500);
    // Keeps more than 500 separate pairs too: with 2900 compared, overlapping must stay below
    // 2400.
    EXPECT_LT(overlapping, compared - 500);
}

}  // namespace
