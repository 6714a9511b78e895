// The headless level-8 frame beside what its libraries cost on their own. One benchmark plays
// level 8 with ten customers in the open café, copies that world into a program that uses
// Bullet and Detour directly (no engine, no game), and times both in turns in the same run:
// game_us and bare_us per frame, and their ratio (the game's frame must stay at or under
// 1.15 times the bare one).
//
// The bare frame does what the game's frame asks of the libraries:
//   - the crowd: each agent's next destination (the loop of destinations the game's customer
//     was seen walking) and the crowd's update, with the game's agent and avoidance settings;
//   - the moving capsules (customers, the player) placed where their agents are, on the
//     static floor found straight below each agent's feet (the mesh's heights are a voxel's
//     guess, as the game's walkers know): the broad phase's ray, then the same exact shape
//     test the engine uses;
//   - physics at the same fixed 50 Hz step (the engine's own Bullet world), and the trigger
//     pairs found: the broad phase's pairs, then the same exact shape test the engine uses
//     (remembered in the pair while neither shape moves);
//   - the walking character standing still: its overlap test and a short ground sweep, once
//     until a solid moves within their reach (the engine remembers a stand as long);
//   - one look ray from the main camera.
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/gameplay/bench_game.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_internal.h"  // the game's own mesh and crowd, to copy from
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/dynamics_world.h"
#include "engine/physics/pair_memo.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_ray.h"
#include "engine/render/camera.h"

namespace {

using engine::Vec3;
using engine::WorldShape;

using bench_game::Game;
using bench_game::kFrame;
constexpr float kFixedStep = 0.02f;
// How far above and below an agent's feet the floor is looked for, as the game's walkers do.
constexpr float kFloorAbove = 0.6f, kFloorBelow = 0.8f;

btVector3 bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
btTransform bt(const WorldShape& s) {
    return btTransform(btQuaternion(s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w),
                       bt(s.center));
}

std::unique_ptr<btCollisionShape> shapeOf(const WorldShape& s) {
    switch (s.kind) {
        case engine::ShapeKind::Box:
            return std::make_unique<btBoxShape>(bt(s.halfExtents));
        case engine::ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case engine::ShapeKind::Capsule:
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, 2 * s.halfHeight);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, 2 * s.halfHeight);
            return std::make_unique<btCapsuleShape>(s.radius, 2 * s.halfHeight);
    }
    return nullptr;
}

// One Bullet object of the copy.
struct Thing {
    WorldShape shape;
    bool trigger = false;
    bool moves = false;
    const void* body = nullptr;  // what it moves with: a rigid body or the walking character
    uint32_t placements = 0;     // times it was moved, which trigger pairs remember answers by
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btCollisionObject> object;
};

// Pairs only where a trigger meets something that moves, as in the game.
struct TriggerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<Thing*>(
            static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        auto* b = static_cast<Thing*>(
            static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        return (a->trigger || b->trigger) && (a->moves || b->moves);
    }
};

// Nothing in the copy is simulated: no pair needs contact points.
void noNarrowPhase(btBroadphasePair&, btCollisionDispatcher&, const btDispatcherInfo&) {}

struct Walker {
    int agent = -1;
    Thing* capsule = nullptr;
    Vec3 offset;  // capsule centre above the agent's feet
    std::vector<Vec3> loop;
    size_t next = 0;
};

struct Bare {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The game's own Bullet world: Bullet's step without what the game's placement makes
    // needless (bounds of what it places, velocities of kinematic bodies that stand still).
    engine::physics_detail::DynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    TriggerFilter filter;
    std::vector<std::unique_ptr<Thing>> things;
    std::vector<Walker> walkers;
    Thing* player = nullptr;
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtCrowd* crowd = dtAllocCrowd();
    dtQueryFilter navFilter;
    Vec3 eye, look;
    double accumulator = 0;
    int pairs = 0;

    Bare() {
        dispatcher.setNearCallback(noNarrowPhase);
        dynamics.getPairCache()->setOverlapFilterCallback(&filter);
        dynamics.setForceUpdateAllAabbs(false);
    }
    ~Bare() {
        for (auto& t : things)
            dynamics.removeCollisionObject(t->object.get());
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
    }

    Thing* add(const WorldShape& s, bool trigger, const void* body) {
        auto t = std::make_unique<Thing>();
        t->shape = s;
        t->trigger = trigger;
        t->moves = body != nullptr;
        t->body = body;
        t->btShape = shapeOf(s);
        if (trigger) {
            t->object = std::make_unique<btCollisionObject>();
            t->object->setCollisionShape(t->btShape.get());
            t->object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        } else {
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, t->btShape.get());
            auto rb = std::make_unique<btRigidBody>(info);
            if (body) rb->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            t->object = std::move(rb);
        }
        t->object->setActivationState(DISABLE_DEACTIVATION);
        t->object->setWorldTransform(bt(s));
        t->object->setUserPointer(t.get());
        if (auto* rb = btRigidBody::upcast(t->object.get()))
            dynamics.addRigidBody(rb);
        else
            dynamics.addCollisionObject(t->object.get());
        things.push_back(std::move(t));
        return things.back().get();
    }

    void move(Thing& t, Vec3 center) {
        if (center == t.shape.center) return;  // as the engine places only what moved
        t.shape.center = center;
        ++t.placements;
        nearStanding(t);
        t.object->setWorldTransform(bt(t.shape));
        dynamics.updateSingleAabb(t.object.get());
        nearStanding(t);
    }

    // The character's stand is known until a solid moves within what its tests reach, as in
    // the engine.
    bool standingKnown = false;
    btVector3 standLo, standHi;
    void nearStanding(const Thing& t) {
        if (!standingKnown || t.trigger || !player || t.body == player->body) return;
        const btBroadphaseProxy* p = t.object->getBroadphaseHandle();
        standingKnown = !TestAabbAgainstAabb2(p->m_aabbMin, p->m_aabbMax, standLo, standHi);
    }

    void frame(float dt) {
        for (Walker& w : walkers) {
            if (w.loop.empty()) continue;
            const dtCrowdAgent* ag = crowd->getAgent(w.agent);
            Vec3 at{ag->npos[0], ag->npos[1], ag->npos[2]};
            Vec3 target = w.loop[w.next % w.loop.size()];
            bool arrived = engine::distance(at, target) < 1.0f;
            if (arrived || ag->targetState == DT_CROWDAGENT_TARGET_NONE) {
                if (arrived) ++w.next;
                target = w.loop[w.next % w.loop.size()];
                const float p[3] = {target.x, target.y, target.z}, ext[3] = {2, 3, 2};
                dtPolyRef ref = 0;
                float nearest[3];
                query->findNearestPoly(p, ext, &navFilter, &ref, nearest);
                if (ref) crowd->requestMoveTarget(w.agent, ref, nearest);
            }
        }
        crowd->update(dt, nullptr);
        for (Walker& w : walkers) {
            const float* p = crowd->getAgent(w.agent)->npos;
            move(*w.capsule, onFloor(Vec3{p[0], p[1], p[2]}) + w.offset);
        }
        accumulator += dt;
        while (accumulator >= kFixedStep) {
            accumulator -= kFixedStep;
            dynamics.stepSimulation(kFixedStep, 0);
            findTriggerPairs();
        }
        if (player) standStill(*player);
        btCollisionWorld::ClosestRayResultCallback ray(bt(eye), bt(eye + look * 3.5f));
        dynamics.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
        benchmark::DoNotOptimize(ray.m_closestHitFraction);
    }

    // Feet put on the highest static solid straight below them, within reach.
    Vec3 onFloor(Vec3 feet) {
        struct Down : btBroadphaseRayCallback {
            Vec3 from;
            float best = kFloorAbove + kFloorBelow;
            bool found = false;
            bool process(const btBroadphaseProxy* proxy) override {
                auto* t = static_cast<const Thing*>(
                    static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
                if (t->trigger || t->moves) return true;
                if (auto h = engine::rayHitsShape(t->shape, from, Vec3{0, -1, 0}, best)) {
                    best = h->distance;
                    found = true;
                }
                return true;
            }
        } down;
        down.from = feet + Vec3{0, kFloorAbove, 0};
        btVector3 a = bt(down.from), b = a - btVector3(0, down.best, 0);
        down.m_rayDirectionInverse = btVector3(BT_LARGE_FLOAT, -1, BT_LARGE_FLOAT);
        down.m_signs[0] = 0;
        down.m_signs[1] = 1;
        down.m_signs[2] = 0;
        down.m_lambda_max = down.best;
        broadphase.rayTest(a, b, down);
        if (down.found) feet.y = down.from.y - down.best;
        return feet;
    }

    void findTriggerPairs() {
        pairs = 0;
        btBroadphasePairArray& all =
            broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < all.size(); ++i) {
            auto* a = static_cast<Thing*>(
                static_cast<btCollisionObject*>(all[i].m_pProxy0->m_clientObject)
                    ->getUserPointer());
            auto* b = static_cast<Thing*>(
                static_cast<btCollisionObject*>(all[i].m_pProxy1->m_clientObject)
                    ->getUserPointer());
            pairs += engine::physics_detail::pairOverlaps(all[i], a->shape, a->placements, b->shape,
                                                          b->placements)
                         ? 1
                         : 0;
        }
    }

    // A character standing still still looks for what it overlaps and sweeps to the ground.
    void standStill(Thing& t) {
        if (standingKnown) return;
        struct Contacts : btCollisionWorld::ContactResultCallback {
            const void* self = nullptr;
            int n = 0;
            // Solids of other bodies only, as the character's own test.
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                auto* other = static_cast<const Thing*>(o->getUserPointer());
                return !other->trigger && other->body != self;
            }
            // Overlaps only: a touch within Bullet's margin pushes nothing out.
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                     const btCollisionObjectWrapper*, int, int) override {
                n += cp.getDistance() <= 0 ? 1 : 0;
                return 0;
            }
        } contacts;
        contacts.self = t.body;
        dynamics.contactTest(t.object.get(), contacts);
        auto* convex = static_cast<btConvexShape*>(t.btShape.get());
        btTransform from = bt(t.shape), to = from;
        to.setOrigin(from.getOrigin() - btVector3(0, 0.05f, 0));
        struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
            using ClosestConvexResultCallback::ClosestConvexResultCallback;
            const void* self = nullptr;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                auto* other = static_cast<const Thing*>(o->getUserPointer());
                return !other->trigger && other->body != self;
            }
        } sweep(from.getOrigin(), to.getOrigin());
        sweep.self = t.body;
        dynamics.convexSweepTest(convex, from, to, sweep);
        benchmark::DoNotOptimize(contacts.n + sweep.m_closestHitFraction);
        const float margin = 0.1f;
        btVector3 half(t.shape.radius + margin, t.shape.halfHeight + t.shape.radius + margin,
                       t.shape.radius + margin);
        standLo = from.getOrigin() - half - btVector3(0, 0.05f, 0);
        standHi = from.getOrigin() + half;
        standingKnown = contacts.n == 0;
    }
};

// The body a collider moves with, as the engine finds it: the nearest active rigid body or
// walking character on its object or an ancestor; null for what stands still.
const void* bodyOf(const engine::Collider& c) {
    for (const engine::GameObject* g = &c.gameObject(); g; g = g->parent()) {
        for (auto* rb : g->getComponents<engine::Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
        for (auto* cc : g->getComponents<engine::CharacterController>())
            if (cc->isActiveAndEnabled()) return cc;
    }
    return nullptr;
}

using Loops = std::vector<std::pair<engine::NavMeshAgent*, std::vector<Vec3>>>;

// Copies the game's world as it stands; each agent walks the loop of destinations given.
std::unique_ptr<Bare> copyOf(engine::World& world, const Loops& loops) {
    auto bare = std::make_unique<Bare>();
    std::vector<std::pair<const engine::GameObject*, Thing*>> capsules;
    for (engine::Collider* c : world.findComponents<engine::Collider>()) {
        if (!c->isInPhysicsWorld()) continue;
        auto* cc = dynamic_cast<engine::CharacterController*>(c);
        Thing* t = bare->add(c->worldShape(), c->isTrigger() && !cc, bodyOf(*c));
        if (cc) bare->player = t;
        if (t->moves && !t->trigger) capsules.push_back({&c->gameObject(), t});
    }
    auto& nav = world.get<engine::NavWorld>()->impl();
    bare->query->init(nav.mesh, 4096);
    bare->crowd->init(nav.crowd->getAgentCount(), 2.0f, nav.mesh);
    for (int i = 0; i < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++i)
        bare->crowd->setObstacleAvoidanceParams(i, nav.crowd->getObstacleAvoidanceParams(i));
    for (const auto& slot : nav.agents) {
        if (slot->crowdIndex < 0) continue;
        const dtCrowdAgent* ag = nav.crowd->getAgent(slot->crowdIndex);
        Walker w;
        w.agent = bare->crowd->addAgent(ag->npos, &ag->params);
        Vec3 feet = bare->onFloor({ag->npos[0], ag->npos[1], ag->npos[2]});
        for (auto& [object, thing] : capsules)
            if (object == &slot->agent->gameObject()) {
                w.capsule = thing;
                w.offset = thing->shape.center - feet;
            }
        for (const auto& [agent, loop] : loops)
            if (agent == slot->agent) w.loop = loop;
        // Carry on from where the game's customer is going.
        for (size_t k = 0; k < w.loop.size(); ++k)
            if (w.loop[k] == slot->agent->destination()) w.next = k;
        if (w.agent >= 0 && w.capsule) bare->walkers.push_back(std::move(w));
    }
    if (auto* camera = engine::Camera::main(world)) {
        bare->eye = camera->transform().position();
        bare->look = camera->transform().forward();
    }
    return bare;
}

// The game's customers' destinations over `frames` frames, each agent's in the order they came.
Loops watchDestinations(Game& g, int frames) {
    Loops loops;
    for (auto* a : g.app->world().findComponents<engine::NavMeshAgent>())
        loops.push_back({a, {}});
    for (int f = 0; f < frames; ++f) {
        g.app->frame(kFrame);
        for (auto& [agent, loop] : loops) {
            Vec3 d = agent->destination();
            bool known = false;
            for (Vec3 seen : loop)
                known = known || seen == d;
            if (!known) loop.push_back(d);
        }
    }
    return loops;
}

// The calling thread's processor time: other programs on a busy machine barely move it.
double secondsOf(const std::function<void()>& work) {
    auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    double t0 = now();
    work();
    return now() - t0;
}

}  // namespace

// Each iteration: 60 frames of the game, then 60 frames of the bare program, timed apart;
// the benchmark's own time is the game's 60 frames. Both are timed in processor time of this
// thread, which a busy machine disturbs far less than the wall clock.
static void BM_Level8GameBesideBareLibraries(benchmark::State& state) {
    Game g(false);
    if (!g.app) return state.SkipWithError(g.error.c_str());
    if (!g.playBusiness(8, bench_game::tenCustomers(), 20))
        return state.SkipWithError("no level director");
    Loops loops = watchDestinations(g, 60 * 60);
    std::unique_ptr<Bare> bare = copyOf(g.app->world(), loops);
    if (bare->walkers.size() != 10) return state.SkipWithError("ten customers should walk");

    double game = 0, lib = 0;
    constexpr int kFrames = 60;
    for (auto _ : state) {
        double gameNow = secondsOf([&] { g.frames(kFrames); });
        lib += secondsOf([&] {
            for (int i = 0; i < kFrames; ++i)
                bare->frame(static_cast<float>(kFrame));
        });
        game += gameNow;
        state.SetIterationTime(gameNow);
    }
    double n = static_cast<double>(state.iterations()) * kFrames;
    state.counters["game_us"] = game / n * 1e6;
    state.counters["bare_us"] = lib / n * 1e6;
    state.counters["ratio"] = game / lib;
    state.counters["game_x_real_time"] = n * kFrame / game;
    state.counters["colliders"] = static_cast<double>(bare->things.size());
    int triggers = 0;
    for (auto& t : bare->things)
        triggers += t->trigger;
    state.counters["triggers"] = triggers;
    state.counters["trigger_pairs"] = bare->pairs;
}
BENCHMARK(BM_Level8GameBesideBareLibraries)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->MinTime(3);
