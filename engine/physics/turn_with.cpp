#include "engine/physics/turn_with.h"

#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"

namespace engine {

void TurnWith::lateUpdate(float) {
    GameObject* t = target.get();
    if (!t) return;
    Vec3 f = t->transform().forward();
    // Looking straight up or down leaves no heading to follow: keep the last one.
    if (std::abs(f.x) + std::abs(f.z) < 1e-4f) return;
    float yaw = std::atan2(f.x, f.z) * 180.0f / std::numbers::pi_v<float>;
    transform().setRotation(Quat::euler(0, yaw, 0));
}

void TurnWith::describe(TypeBuilder<TurnWith>& t) {
    t.field("target", &TurnWith::target);
}

}  // namespace engine
