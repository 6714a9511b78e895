/*
 * Answers the driver commands' questions about the world from its component lists, the physics
 * world and the navigation mesh. targetOf turns a command's input into one object and throws
 * CommandError when it can't, while the spatial queries report finding nothing as an empty
 * optional or false. standingSpotNear ties those together: for each candidate it takes the feet
 * height from floorUnder and hands that point to walkerCanStand, which tries capsuleFits before
 * the mesh. No state is kept here between calls.
 */
#include "apps/cafe/driver/world_query.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "apps/cafe/driver/driver.h"
#include "apps/cafe/driver/inspect.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/first_person_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/vehicle_controller.h"

namespace cafe {

using engine::Value;
using engine::Vec3;

Value vec3Value(Vec3 v) {
    return engine::Array{engine::floatValue(v.x), engine::floatValue(v.y), engine::floatValue(v.z)};
}

engine::PhysicsWorld& physicsOf(engine::World& w) {
    auto* pw = w.get<engine::PhysicsWorld>();
    if (!pw) throw CommandError("this run has no physics world");
    return *pw;
}

engine::GameObject* drivenCar(engine::World& w) {
    for (auto* v : w.findComponents<engine::VehicleController>())
        if (v->isActiveAndEnabled()) return &v->gameObject();
    return nullptr;
}

engine::GameObject* walkingCharacter(engine::World& w) {
    for (auto* f : w.findComponents<engine::FirstPersonController>())
        if (f->isActiveAndEnabled()) return &f->gameObject();
    return nullptr;
}

// "component" wins: when it is present, "name" and "path" in the same input are not looked at.
engine::GameObject* targetOf(engine::World& w, const Value& in) {
    if (const Value* c = in.find("component")) {
        if (!c->isString()) throw CommandError("\"component\" must be a type name");
        const engine::TypeInfo& type = typeNamed(w, c->asString());
        // Counts objects, not components: one object with two matching components is still a
        // single match, while two objects with one each are refused as ambiguous.
        std::vector<engine::GameObject*> objects;
        for (engine::Component* comp : w.findComponentsOfType(type, false))
            if (std::find(objects.begin(), objects.end(), &comp->gameObject()) == objects.end())
                objects.push_back(&comp->gameObject());
        if (objects.size() != 1)
            throw CommandError(std::to_string(objects.size()) + " active objects carry " +
                               type.name + "; name the one meant with \"path\"");
        return objects.front();
    }
    if (!in.find("name") && !in.find("path") && !in.find("field"))
        throw CommandError("name the object with \"name\", \"path\" or \"component\"");
    engine::GameObject* o = objectFromInput(w, in, ObjectKind::World);
    if (!o->activeInHierarchy())
        throw CommandError("'" + o->path() + "' is switched off: nothing can reach it");
    return o;
}

std::optional<float> floorUnder(engine::PhysicsWorld& pw, Vec3 p, float above, float depth) {
    Vec3 from{p.x, p.y + above, p.z};
    // The ray starts `above` over the point, so its length must include that stretch: 0.6 above
    // and 3.0 deep needs 3.6. Triggers are ignored because they hold nobody up.
    auto hit = pw.raycast(from, {0, -1, 0}, above + depth, engine::kAllLayers,
                          engine::QueryTriggers::Ignore);
    if (!hit) return std::nullopt;
    return hit->point.y;
}

std::optional<Vec3> aimPoint(engine::GameObject& target, bool solidOnly) {
    const engine::Collider* best = nullptr;
    for (auto* c : target.getComponentsInChildren<engine::Collider>()) {
        // A collider on a child counts only if its hits are reported as the target itself.
        if (!c->isActiveAndEnabled() || &c->hitObject() != &target) continue;
        if (solidOnly && c->isTrigger()) continue;
        // The first solid collider found stays; a trigger is held only until a solid one turns up.
        if (!best || (best->isTrigger() && !c->isTrigger())) best = c;
    }
    if (!best) return std::nullopt;
    return best->worldShape().center;
}

bool capsuleFits(engine::PhysicsWorld& pw, Vec3 feet, const engine::GameObject& mover) {
    // Three overlapping spheres stand in for the capsule, covering 0.07 to 1.83 above the feet.
    // The gap at the bottom keeps the floor itself from counting as an obstacle.
    for (float h : {0.45f, 0.9f, 1.45f})
        for (engine::Collider* c :
             pw.overlapSphere({feet.x, feet.y + h, feet.z}, 0.38f, engine::kAllLayers,
                              engine::QueryTriggers::Ignore))
            if (!c->gameObject().isChildOf(mover)) return false;
    return true;
}

bool walkerCanStand(engine::World& w, Vec3 feet, const engine::GameObject& walker) {
    engine::PhysicsWorld& pw = physicsOf(w);
    if (!capsuleFits(pw, feet, walker)) return false;
    auto* nav = w.get<engine::NavWorld>();
    if (!nav) return true;  // nothing says where people walk: the capsule decides
    // The mesh keeps its agents' width from anything solid, so a table top or a bed is never
    // within a step of it; the capsule is a little narrower, hence the step's tolerance.
    auto onMesh = nav->samplePosition(feet, 0.6f);
    // The sample may lie up to 0.6 away, so the sideways distance is checked separately; height is
    // left to the floor test below.
    if (!onMesh || std::hypot(onMesh->x - feet.x, onMesh->z - feet.z) > 0.3f) return false;
    // Feet at 0.45 on a bed over a floor at 0 are refused here. With no static floor found, the
    // mesh's word is enough.
    auto floor = pw.staticFloorBelow(*onMesh, 0.6f, 0.8f);
    return !floor || std::fabs(floor->y - feet.y) < 0.1f;
}

std::optional<Vec3> standingSpotNear(engine::World& w, Vec3 p, float reach,
                                     const engine::GameObject& walker) {
    engine::PhysicsWorld& pw = physicsOf(w);
    // Once is enough for the whole search, as nothing moves during it; walkerCanStand does not
    // sync by itself.
    pw.syncTransforms();
    auto at = [&](Vec3 q) -> std::optional<Vec3> {
        auto floor = floorUnder(pw, q, 0.6f, 3.0f);
        if (!floor) return std::nullopt;
        q.y = *floor;
        if (!walkerCanStand(w, q, walker)) return std::nullopt;
        return q;
    };
    if (auto here = at(p)) return here;
    // Rings outwards, so the first place found is (nearly) the nearest.
    for (float r = 0.25f; r <= reach + 1e-3f; r += 0.25f) {
        // Keeps neighbours on a ring at most 0.25 apart: radius 1 gives 26 steps, while radius
        // 0.25 needs 7 and is raised to 8.
        int steps =
            std::max(8, static_cast<int>(std::ceil(2 * std::numbers::pi_v<float> * r / 0.25f)));
        for (int k = 0; k < steps; ++k) {
            float a =
                2 * std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(steps);
            if (auto q = at({p.x + std::sin(a) * r, p.y, p.z + std::cos(a) * r})) return q;
        }
    }
    return std::nullopt;
}

}  // namespace cafe
