/*
 * Places the camera once per frame, in lateUpdate. followed() picks the car, the wanted position
 * is worked out from its heading, and the camera either jumps there or eases towards it before
 * turning to look. `last_` and `snap_` carry over between frames and decide which.
 */
#include "engine/physics/car_camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/physics/vehicle_controller.h"

namespace engine {

// A set `target` wins; otherwise the cached vehicle is kept while it stays enabled, so the search
// runs only after it drops out.
GameObject* CarCamera::followed() {
    if (GameObject* t = target.get()) return t;
    if (!auto_ || !auto_->isActiveAndEnabled()) {
        auto_.reset();
        for (VehicleController* v : world().findComponents<VehicleController>())
            if (v->isActiveAndEnabled()) {
                auto_ = v;
                break;
            }
    }
    return auto_ ? &auto_->gameObject() : nullptr;
}

void CarCamera::lateUpdate(float dt) {
    GameObject* car = followed();
    if (!car) return;
    if (last_.get() != car) snap_ = true;
    last_ = car;
    const Transform& t = car->transform();
    Vec3 fwd = t.forward();
    fwd.y = 0;
    // A car pointing straight up or down has no level heading, so a fixed one stands in.
    fwd = length(fwd) > 1e-4f ? normalize(fwd) : Vec3::forward();
    Vec3 desired = t.position() - fwd * distance + Vec3::up() * height;
    Vec3 pos = desired;
    if (!snap_) {
        // Exponential easing makes the speed independent of frame rate: damping 6 at dt 1/60
        // covers 1 - e^-0.1, about 9.5% of the gap.
        float k = 1.0f - std::exp(-damping * dt);
        pos = lerp(transform().position(), desired, k);
    }
    snap_ = false;
    transform().setPosition(pos);
    Vec3 aim = t.position() + Vec3::up() * lookHeight - pos;
    if (length(aim) > 1e-4f) transform().setRotation(Quat::lookRotation(aim));
}

void CarCamera::describe(TypeBuilder<CarCamera>& t) {
    t.field("target", &CarCamera::target)
        .field("distance", &CarCamera::distance)
        .field("height", &CarCamera::height)
        .field("lookHeight", &CarCamera::lookHeight)
        .field("damping", &CarCamera::damping);
}

}  // namespace engine
