#include "game/gameplay/look_ray.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"

namespace game {

std::optional<LookHit> castLookRay(engine::World& world) {
    engine::Camera* camera = engine::Camera::main(world);
    if (!camera) return std::nullopt;
    const engine::Transform& eye = camera->transform();
    // Trigger volumes are invisible: the player aims through them at what can be seen.
    auto hit = engine::raycast(world, eye.position(), eye.forward(), kReach, engine::kAllLayers,
                               engine::QueryTriggers::Ignore);
    if (!hit || !hit->object) return std::nullopt;
    return LookHit{hit->object, hit->collider};
}

}  // namespace game
