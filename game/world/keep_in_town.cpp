#include "game/world/keep_in_town.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace game {

namespace {

// Checked a few times a second: falling or tipping over is never a matter of one frame.
constexpr float kCheckEvery = 0.25f;
// A car is still when it moves slower than this (m/s, rad/s), tipped when its roof points
// more than 60 degrees away from the sky.
constexpr float kStill = 0.5f;
constexpr float kTippedUpY = 0.5f;
// Cars come back a little above the road and drop onto their wheels; a car on its roof looks
// this far up and down for the ground under it.
constexpr float kCarDrop = 0.4f;
constexpr float kCarReach = 3.0f;

std::string placeText(engine::Vec3 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return buf;
}

// The rotation about the vertical only that faces the way `r` faced.
engine::Quat upright(engine::Quat r) {
    engine::Vec3 f = r * engine::Vec3{0, 0, 1};
    if (f.x * f.x + f.z * f.z < 0.01f) f = r * engine::Vec3{0, 1, 0};  // nose straight down
    float yaw = std::atan2(f.x, f.z) * engine::kRadToDeg;
    return engine::Quat::euler(0, yaw, 0);
}

}  // namespace

void KeepInTown::start() {
    using Kind = Watched::Kind;
    for (auto* rb : world().findComponents<engine::Rigidbody>(true))
        if (!rb->isKinematic)
            watched_.push_back({engine::Ref<engine::GameObject>(&rb->gameObject()), Kind::Car});
    for (auto* cc : world().findComponents<engine::CharacterController>(true))
        watched_.push_back({engine::Ref<engine::GameObject>(&cc->gameObject()), Kind::Walker});
    for (auto* a : world().findComponents<engine::NavMeshAgent>(true))
        watched_.push_back({engine::Ref<engine::GameObject>(&a->gameObject()), Kind::Agent});
}

void KeepInTown::update(float dt) {
    sinceCheck_ += dt;
    if (sinceCheck_ < kCheckEvery) return;
    float step = sinceCheck_;
    sinceCheck_ = 0;
    for (Watched& w : watched_) {
        engine::GameObject* o = w.object.get();
        if (!o || !o->activeInHierarchy()) continue;
        if (o->transform().position().y < LowestY)
            putBack(w);
        else if (w.kind == Watched::Kind::Car)
            rightIfTipped(w, step);
    }
}

bool KeepInTown::nearestTop(const std::vector<engine::Ref<engine::GameObject>>& surfaces,
                            engine::Vec3 p, engine::Vec3& at, std::string& name) const {
    float best = std::numeric_limits<float>::infinity();
    for (const auto& ref : surfaces) {
        engine::GameObject* s = ref.get();
        if (!s) continue;
        const engine::Transform& t = s->transform();
        // The surface is a unit cube in its own frame: the nearest point of its top face.
        engine::Vec3 local = t.inverseTransformPoint(p);
        local = {std::clamp(local.x, -0.5f, 0.5f), 0.5f, std::clamp(local.z, -0.5f, 0.5f)};
        engine::Vec3 top = t.transformPoint(local);
        float d = std::hypot(top.x - p.x, top.z - p.z);
        if (d < best) {
            best = d;
            at = top;
            name = s->name();
        }
    }
    return best < std::numeric_limits<float>::infinity();
}

void KeepInTown::putBack(Watched& w) {
    engine::GameObject& o = *w.object;
    engine::Vec3 from = o.transform().position();
    engine::Vec3 to;
    std::string surface;
    bool found = nearestTop(Roads, from, to, surface);
    if (w.kind != Watched::Kind::Car) {
        engine::Vec3 alt;
        std::string altName;
        if (nearestTop(Pavements, from, alt, altName) &&
            (!found || std::hypot(alt.x - from.x, alt.z - from.z) <
                           std::hypot(to.x - from.x, to.z - from.z))) {
            to = alt;
            surface = altName;
            found = true;
        }
    }
    if (!found) {
        world().log().warning("'" + o.path() + "' fell out of the town at " + placeText(from) +
                              " and there is no road to put it back on");
        w.object = {};  // said once
        return;
    }
    switch (w.kind) {
        case Watched::Kind::Car:
            o.transform().setPositionAndRotation(to + engine::Vec3::up() * kCarDrop,
                                                 upright(o.transform().rotation()));
            if (auto* rb = o.getComponent<engine::Rigidbody>()) {
                rb->setVelocity({});
                rb->setAngularVelocity({});
            }
            break;
        case Watched::Kind::Walker:
            o.transform().setPosition(to);
            break;
        case Watched::Kind::Agent:
            if (auto* a = o.getComponent<engine::NavMeshAgent>())
                a->Warp(to);
            else
                o.transform().setPosition(to);
            break;
    }
    world().log().warning("'" + o.path() + "' fell out of the town at " + placeText(from) +
                          "; put back on " + surface + " at " + placeText(to));
}

void KeepInTown::rightIfTipped(Watched& w, float dt) {
    engine::GameObject& o = *w.object;
    auto* rb = o.getComponent<engine::Rigidbody>();
    if (!rb || !rb->isSimulated()) return;
    engine::Quat r = o.transform().rotation();
    bool tipped = (r * engine::Vec3::up()).y < kTippedUpY;
    bool still =
        engine::length(rb->velocity()) < kStill && engine::length(rb->angularVelocity()) < kStill;
    w.tippedFor = tipped && still ? w.tippedFor + dt : 0;
    if (w.tippedFor < RightingDelay) return;
    w.tippedFor = 0;
    // Just above the ground under it (it may lie on something), else a little above itself.
    engine::Vec3 p = o.transform().position();
    auto* physics = world().get<engine::PhysicsWorld>();
    auto floor = physics ? physics->staticFloorBelow(p, kCarReach, kCarReach) : std::nullopt;
    p.y = (floor ? floor->y : p.y) + kCarDrop;
    o.transform().setPositionAndRotation(p, upright(r));
    rb->setVelocity({});
    rb->setAngularVelocity({});
    world().log().info("'" + o.path() + "' lay on its side; set back on its wheels");
}

void KeepInTown::describe(engine::TypeBuilder<KeepInTown>& t) {
    t.field("Roads", &KeepInTown::Roads)
        .field("Pavements", &KeepInTown::Pavements)
        .field("LowestY", &KeepInTown::LowestY)
        .field("RightingDelay", &KeepInTown::RightingDelay);
}

}  // namespace game
