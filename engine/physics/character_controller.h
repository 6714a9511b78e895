#pragma once
// The walking character's movement capsule: a solid collider that moves only when told to,
// sliding along what it meets, climbing steps up to `stepOffset` and slopes up to
// `slopeLimit`, falling under gravity with simpleMove. It counts as a moving body for
// trigger reports (so door zones and volumes see the player, and the colliders of objects it
// carries, such as a held broom, belong to it).
//
// Switching it off (enabled = false) takes the capsule out of the world: nothing blocks it,
// no trigger sees it, and moves do nothing.
//
// The capsule stands upright whatever the object's rotation; its foot is at
// center.y - height / 2 in the object's space.
#include <cstdint>

#include "engine/physics/collider.h"

namespace engine {

namespace physics_detail {
struct Impl;
}

enum CollisionFlags : uint32_t {
    kCollidedNone = 0,
    kCollidedSides = 1,
    kCollidedAbove = 2,
    kCollidedBelow = 4,
};

class CharacterController : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;  // degrees
    float skinWidth = 0.02f;   // the gap kept to what it touches
    float gravity = 9.81f;     // for simpleMove

    CharacterController() { center_ = {0, 1, 0}; }

    // Moves by `motion` (world units), stopping at and sliding along solids. Returns the
    // CollisionFlags of what it touched.
    uint32_t move(Vec3 motion);
    // Walks at `velocity` (world units per second, the vertical part ignored) for the frame's
    // time, with gravity.
    uint32_t simpleMove(Vec3 velocity, float dt);

    bool isGrounded() const { return grounded_; }
    uint32_t collisionFlags() const { return flags_; }
    Vec3 velocity() const { return velocity_; }  // of the last move
    float verticalSpeed() const { return fallSpeed_; }

    WorldShape shapeAt(const WorldPose& pose) const override;
    ShapeSettings settings() const override;

    static void describe(TypeBuilder<CharacterController>& t);

  private:
    friend struct physics_detail::Impl;
    bool grounded_ = false;
    uint32_t flags_ = 0;
    Vec3 velocity_;
    float fallSpeed_ = 0;
    // A move that left the character where it stood, with what it was worked out from: the
    // same move from the same place gives the same answer while no solid it could meet has
    // changed (the physics world forgets it when one does).
    struct Standing {
        bool known = false;
        Vec3 motion;
        WorldShape shape;
        float skin = 0, slope = 0, step = 0;
        uint64_t bodies = 0, hierarchy = 0;
        uint32_t flags = 0;
        bool grounded = false;
    };
    Standing standing_;
};

}  // namespace engine
