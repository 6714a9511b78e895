#pragma once
// A drivable car on Bullet's raycast vehicle. Put it on the car's body object together with
// a dynamic Rigidbody (the chassis, about 1000 kg) and the chassis' solid collider(s).
//
// The car stands on its wheels whenever its object is active. Driving needs both the
// controller enabled and the engine running: a car with its engine off, or whose controller
// is disabled, ignores all input and holds its brakes.
//
// Driving input, read at each physics step from the named axes that the driving controls
// write (engine/ui/touch_controls.h; they also turn W/S/A/D, the arrows and Space into them):
//   "Throttle" (-1 back .. 1 forward), "Steer" (-1 left .. 1 right), "Brake" (0 .. 1).
// In a scene without on-screen controls, `keyboard` reads those keys here.
// Pressing backwards while rolling forwards brakes first, then reverses (and the other way).
//
// Wheels: `wheels` lists the wheel objects (children of the car); their places at rest are
// the wheel centres, the front ones (largest forward coordinate) steer, and their transforms
// are turned and spun as the car drives. Without wheel objects, four wheels are put at the
// bottom corners of the car's first BoxCollider.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

template <class T>
class TypeBuilder;
class GameObject;
class Input;
namespace physics_detail {
struct BodySlot;
struct VehicleState;
}  // namespace physics_detail

class VehicleController : public Component {
  public:
    VehicleController();
    ~VehicleController() override;

    // ---- authored ----
    bool engineRunning = false;
    bool keyboard = false;
    float maxEngineForce = 5000.0f;  // newtons at full throttle, all driven wheels together
    float maxBrakeForce = 9000.0f;   // newtons, all wheels together
    float maxSpeed = 90.0f;          // km/h forwards
    float maxReverseSpeed = 20.0f;   // km/h backwards
    float maxSteerAngle = 32.0f;     // degrees at standstill; less at speed
    float steerSpeed = 4.0f;         // full lock per second
    float wheelRadius = 0.35f;
    float wheelWidth = 0.25f;
    float suspensionRestLength = 0.25f;
    float suspensionStiffness = 30.0f;
    float suspensionDamping = 2.3f;
    float suspensionCompression = 4.4f;
    float frictionSlip = 1.8f;
    float rollInfluence = 0.1f;
    std::vector<Ref<GameObject>> wheels;

    // ---- operations ----
    void StartEngine() { engineRunning = true; }
    void StopEngine() { engineRunning = false; }
    void ToggleEngine() { engineRunning = !engineRunning; }
    bool IsEngineRunning() const { return engineRunning; }
    // Speed in km/h: how far the chassis moved over the last physics step (in scene units,
    // taken as metres) per hour, in any direction, never negative.
    float CurrentSpeed() const;
    // Speed along the car's forward axis in km/h, negative when reversing.
    float ForwardSpeed() const;
    // Wheels that touched the ground at the last step.
    int WheelsOnGround() const;

    void awake() override;
    void onDestroy() override;
    void lateUpdate(float dt) override;

    static void describe(TypeBuilder<VehicleController>& t);

  private:
    friend class PhysicsWorld;
    bool usesBody(const physics_detail::BodySlot& b) const;
    void detachFromPhysics();
    void physicsStep(float dt);     // before Bullet's step: input to the wheels
    void physicsStepped(float dt);  // after it: how far the car went
    void settle();                  // a parked car at rest goes to sleep
    bool attach();
    void readInput(float& throttle, float& steer, float& brake) const;
    static void readKeys(const Input& in, float& throttle, float& steer, float& brake);

    std::unique_ptr<physics_detail::VehicleState> state_;
    float steer_ = 0;  // smoothed, -1 .. 1
};

}  // namespace engine
