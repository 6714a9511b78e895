#pragma once
// What the world commands (goto, look, walk, drive, touch) ask of the world: who moves, what
// a command names, where the floor is, where the interaction ray should meet a thing.
#include <optional>

#include "engine/core/math.h"
#include "engine/core/value.h"
#include "engine/core/world.h"

namespace engine {
class GameObject;
class PhysicsWorld;
}  // namespace engine

namespace cafe {

engine::Value vec3Value(engine::Vec3 v);
engine::PhysicsWorld& physicsOf(engine::World& w);

// The car being driven: the active car whose vehicle controller is switched on.
engine::GameObject* drivenCar(engine::World& w);
// The walking character while its first-person controller is on.
engine::GameObject* walkingCharacter(engine::World& w);
// The named world object: "name" or "path" (see inspect.h), or "component" when exactly one
// active object carries a component of that type. Throws when it is switched off.
engine::GameObject* targetOf(engine::World& w, const engine::Value& in);

// The floor under a point: the first solid surface a ray down from `above` over it meets
// within `depth` below it.
std::optional<float> floorUnder(engine::PhysicsWorld& pw, engine::Vec3 p, float above, float depth);
// Where the interaction ray should meet the thing: the middle of a collider the ray reports
// as the thing (solid ones first; only solid ones with `solidOnly`). Empty when no such
// collider of it is switched on.
std::optional<engine::Vec3> aimPoint(engine::GameObject& target, bool solidOnly = false);
// Whether the walking capsule fits with its feet at `feet` (the mover's own colliders aside).
bool capsuleFits(engine::PhysicsWorld& pw, engine::Vec3 feet, const engine::GameObject& mover);
// Whether the walking character can stand with its feet at `feet`: the capsule fits, and the
// feet are on a floor the navigation mesh walks (never on a table, a bed or a counter).
bool walkerCanStand(engine::World& w, engine::Vec3 feet, const engine::GameObject& walker);
// The nearest place (seen from above, within `reach` of `p`) where the walker can stand,
// feet on the floor; empty when there is none.
std::optional<engine::Vec3> standingSpotNear(engine::World& w, engine::Vec3 p, float reach,
                                             const engine::GameObject& walker);

}  // namespace cafe
