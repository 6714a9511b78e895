#pragma once
// A rigid body: makes its object (with the solid colliders on it and on its descendants that
// have no body of their own) one moving body.
//
//  - Dynamic (isKinematic false): the physics world moves it. Gravity, forces, contacts with
//    other solids; its object's world position and rotation are written after each physics
//    step. Game code may still set the object's transform: the body is then teleported there
//    at the next step, keeping its velocity.
//  - Kinematic (isKinematic true): game code (or a navigation agent) moves the object; the
//    body follows at each step and pushes dynamic bodies out of its way.
//
// Either kind makes its colliders a "moving body" for trigger reports (physics_world.h).
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

template <class T>
class TypeBuilder;
class PhysicsWorld;
namespace physics_detail {
struct BodySlot;
struct Impl;
}  // namespace physics_detail

enum class ForceMode {
    Force,           // mass * distance / time^2, applied over the next step
    Impulse,         // mass * distance / time, at once
    Acceleration,    // distance / time^2, whatever the mass
    VelocityChange,  // distance / time, whatever the mass
};

class Rigidbody : public Component {
  public:
    float mass = 1.0f;  // kilograms; must be above 0 for a dynamic body
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0.0f;          // linear damping, 0 to 1 per second
    float angularDrag = 0.05f;  // angular damping
    bool freezeRotation = false;
    Vec3 centerOfMass;  // local to the object; a low centre keeps cars on their wheels

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void setAngularVelocity(Vec3 w);
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    bool isSleeping() const;
    void wakeUp();

    // True while the body is in a physics world (enabled, active, world installed).
    bool isSimulated() const { return slot_ != nullptr; }

    void onEnable() override;
    void onDisable() override;

    static void describe(TypeBuilder<Rigidbody>& t);

  private:
    friend class PhysicsWorld;
    friend class VehicleController;
    friend struct physics_detail::BodySlot;
    friend struct physics_detail::Impl;
    physics_detail::BodySlot* slot_ = nullptr;
};

}  // namespace engine
