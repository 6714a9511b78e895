// The floor below a point: the highest static solid straight down within reach, the same
// as testing every static shape, and following static solids that are moved or switched off.
#include <random>

#include "engine/physics/shape_ray.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::Vec3;

TEST_F(PhysicsTest, FloorBelowIsTheHighestStaticSolidStraightDown) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> at(-20, 20), high(-1, 3), size(0.2f, 6);
    std::vector<engine::Collider*> solids;
    for (int i = 0; i < 60; ++i) {
        Vec3 p{at(rng), high(rng), at(rng)};
        if (i % 3 == 0) {
            solids.push_back(sphere("Ball", p, size(rng) * 0.5f));
        } else {
            auto* b = box("Slab", p, {size(rng), size(rng) * 0.3f, size(rng)});
            b->transform().setEulerAngles({0, at(rng) * 9, i % 2 ? 10.0f : 0.0f});
            solids.push_back(b);
        }
    }
    box("Ground", {0, -2, 0}, {400, 0.2f, 400});  // wider than any column
    auto* moving = object("Moving", {0, 0, 0});
    moving->addComponent<engine::Rigidbody>()->isKinematic = true;
    box("Carried", {0, 5, 0}, {50, 0.2f, 50}, moving);  // not static: never a floor
    step();
    auto expected = [&](Vec3 from, float reach) {
        std::optional<float> best;
        for (auto* c : world->findComponents<engine::Collider>()) {
            if (c->gameObject().name() == "Carried" || !c->isInPhysicsWorld()) continue;
            auto h = engine::rayHitsShape(c->worldShape(), from, {0, -1, 0}, reach);
            if (h && (!best || h->distance < *best)) best = h->distance;
        }
        return best;
    };
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 400; ++i) {
            Vec3 p{at(rng), high(rng), at(rng)};
            auto floor = physics->staticFloorBelow(p, 1, 4);
            auto want = expected(p + Vec3{0, 1, 0}, 5);
            ASSERT_EQ(floor.has_value(), want.has_value()) << "point " << i;
            if (floor) {
                EXPECT_NEAR(floor->y, p.y + 1 - *want, 1e-4f) << "point " << i;
            }
        }
        // Static solids moved by game code, then some switched off, are followed after a sync.
        for (size_t i = 0; i < solids.size(); i += 4) {
            if (round == 0) solids[i]->transform().setPosition({at(rng), high(rng), at(rng)});
            if (round == 1 && i % 8 == 0) solids[i]->setEnabled(false);
        }
        step();
    }
}

}  // namespace
}  // namespace physics_test
