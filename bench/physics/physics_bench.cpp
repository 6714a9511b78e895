// What a busy gameplay frame costs: 50 agents walking a navigation mesh among 200 solid
// colliders and 100 trigger volumes; and building the navigation mesh of a town.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/test_world.h"

namespace {

using engine::Vec3;

struct Town {
    testing_support::TestWorld tw;
    engine::World* world = tw.world.get();
    engine::PhysicsWorld* physics = &world->install<engine::PhysicsWorld>(*world);
    engine::NavWorld* nav = &world->install<engine::NavWorld>(*world);
    std::vector<engine::NavMeshAgent*> agents;
    std::vector<Vec3> goals;

    engine::BoxCollider* box(Vec3 pos, Vec3 size, bool trigger = false) {
        engine::GameObject* o = world->createObject("Box");
        o->transform().setPosition(pos);
        auto* c = o->addComponent<engine::BoxCollider>();
        c->setSize(size);
        c->setTrigger(trigger);
        return c;
    }
    // A square town `size` across: ground, a grid of blocks with streets between, props
    // along the streets. Returns how many solids it placed.
    int build(float size, int blocksPerSide, int props) {
        box({0, -0.5f, 0}, {size, 1, size})->gameObject().addComponent<engine::NavMeshSurface>();
        int solids = 0;
        float cell = size / blocksPerSide;
        for (int i = 0; i < blocksPerSide; ++i)
            for (int j = 0; j < blocksPerSide; ++j) {
                Vec3 c{-size / 2 + cell * (i + 0.5f), 0, -size / 2 + cell * (j + 0.5f)};
                float h = 4.0f + static_cast<float>((i * 7 + j * 3) % 5) * 2;
                box(c + Vec3{0, h / 2, 0}, {cell * 0.6f, h, cell * 0.6f});
                ++solids;
            }
        for (int k = 0; k < props; ++k) {
            float t = static_cast<float>(k) / props;
            int street = k % blocksPerSide;
            float along = -size / 2 + size * std::fmod(t * 7.31f, 1.0f);
            float across = -size / 2 + cell * street + cell * 0.05f;
            Vec3 p = k % 2 ? Vec3{along, 0.5f, across} : Vec3{across, 0.5f, along};
            box(p, {0.6f, 1.0f, 0.6f});
            ++solids;
        }
        return solids;
    }
};

// 50 walking customers (each with a kinematic body and a capsule, as the game's are),
// 200 solids (blocks and props), 100 trigger volumes along the streets.
void BM_BusyFrame(benchmark::State& state) {
    Town t;
    t.build(120, 8, 136);  // 64 blocks + 136 props = 200 solids
    for (int k = 0; k < 100; ++k) {
        float a = k * 0.0628f;
        t.box({50 * std::cos(a), 1, 50 * std::sin(a)}, {3, 2, 3}, true);
    }
    t.nav->rebuild();
    for (int k = 0; k < 50; ++k) {
        float a = k * 0.1257f;
        engine::GameObject* o = t.world->createObject("Customer");
        Vec3 start{52 * std::cos(a), 0, 52 * std::sin(a)};
        o->transform().setPosition(t.nav->samplePosition(start, 8).value_or(start));
        auto* ag = o->addComponent<engine::NavMeshAgent>();
        o->addComponent<engine::Rigidbody>()->isKinematic = true;
        auto* cap = o->addComponent<engine::CapsuleCollider>();
        cap->setRadius(0.4f);
        cap->setCenter({0, 1, 0});
        t.agents.push_back(ag);
        Vec3 goal{-52 * std::cos(a), 0, -52 * std::sin(a)};
        t.goals.push_back(t.nav->samplePosition(goal, 8).value_or(goal));
    }
    // Warm up: paths found, everyone walking.
    for (int f = 0; f < 100; ++f) {
        for (size_t i = 0; i < t.agents.size(); ++i)
            t.agents[i]->SetDestination(t.goals[i]);
        t.world->step(0.02);
    }
    int onMesh = 0;
    for (auto* a : t.agents)
        onMesh += a->isOnNavMesh() ? 1 : 0;
    for (auto _ : state) {
        for (size_t i = 0; i < t.agents.size(); ++i)
            t.agents[i]->SetDestination(t.goals[i]);
        t.world->step(0.02);  // a frame with one physics step in it
    }
    state.counters["agentsOnMesh"] = onMesh;
    state.counters["colliders"] = static_cast<double>(t.physics->colliderCount());
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

// The interaction ray, cast once a frame, in the busy town.
void BM_InteractionRay(benchmark::State& state) {
    Town t;
    t.build(120, 8, 136);
    t.physics->syncTransforms();
    int hits = 0;
    float a = 0;
    for (auto _ : state) {
        a += 0.01f;
        auto hit = t.physics->raycast({0, 1.6f, 0}, {std::cos(a), 0, std::sin(a)}, 3.5f);
        hits += hit ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_InteractionRay)->Unit(benchmark::kMicrosecond);

// Bringing 200 colliders up to date: what the first query of each frame pays.
void BM_SyncTransforms(benchmark::State& state) {
    Town t;
    t.build(120, 8, 136);
    for (auto _ : state)
        t.physics->syncTransforms();
}
BENCHMARK(BM_SyncTransforms)->Unit(benchmark::kMicrosecond);

// One frame of walking for the player's character along a street of the busy town.
void BM_CharacterMove(benchmark::State& state) {
    Town t;
    t.build(120, 8, 136);
    engine::GameObject* player = t.world->createObject("Player");
    player->transform().setPosition({-7.5f * 8 + 0.5f, 0.05f, 0});
    auto* cc = player->addComponent<engine::CharacterController>();
    t.physics->syncTransforms();
    float dir = 1;
    for (auto _ : state) {
        if (std::fabs(player->transform().position().z) > 50) dir = -dir;
        cc->simpleMove({0.3f, 0, 4 * dir}, 1.0f / 60);
    }
}
BENCHMARK(BM_CharacterMove)->Unit(benchmark::kMicrosecond);

// A town 240 units across: 144 blocks and 400 props on one ground.
// Argument: build threads (0: the default, up to four).
void BM_BuildTownNavMesh(benchmark::State& state) {
    Town t;
    t.build(240, 12, 400);
    t.nav->settings.buildThreads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        bool ok = t.nav->rebuild();
        benchmark::DoNotOptimize(ok);
    }
    state.counters["polygons"] = t.nav->polygonCount();
}
BENCHMARK(BM_BuildTownNavMesh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
