#pragma once
// What the player looks at: a ray from the main camera straight ahead, 3.5 units long,
// against every layer, first hit only; trigger volumes (which nobody sees) let it through. The name
// display and the interact button share it, so what the crosshair names is what the button acts on.
#include <optional>

namespace engine {
class World;
class GameObject;
class Collider;
}  // namespace engine

namespace game {

inline constexpr float kReach = 3.5f;

struct LookHit {
    // The object of the rigid body the hit collider belongs to, or the collider's own object.
    engine::GameObject* object = nullptr;
    engine::Collider* collider = nullptr;
};

// Empty when nothing is in reach or there is no main camera.
std::optional<LookHit> castLookRay(engine::World& world);

}  // namespace game
