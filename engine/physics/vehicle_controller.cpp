#include "engine/physics/vehicle_controller.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_ray.h"

namespace engine {

using namespace physics_detail;

namespace physics_detail {

// Wheel rays hit what a car can stand on: solids, other cars; never triggers, never itself.
class VehicleRays : public btVehicleRaycaster {
  public:
    VehicleRays(btDiscreteDynamicsWorld& w, const Component* self) : world_(w), self_(self) {}
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        const Component* self = self_;
        auto accept = [self](const Entry& e) {
            return !(self && e.body == self) && isSimulatedSolidKind(e.kind);
        };
        Vec3 a = fromBt(from), b = fromBt(to);
        float length = distance(a, b);
        if (length <= 0) return nullptr;
        ShapeRay ray(a, (b - a) / length, length, false, accept);
        ray.cast(*world_.getBroadphase());
        const auto* found = ray.first();
        if (!found) return nullptr;
        const auto& hit = *found;
        result.m_distFraction = hit.distance / length;
        result.m_hitPointInWorld = toBt(a + ray.dir * hit.distance);
        result.m_hitNormalInWorld = toBt(hit.normal);
        return const_cast<btCollisionObject*>(hit.object);
    }

  private:
    btDiscreteDynamicsWorld& world_;
    const Component* self_;
};

// A car's suspension and tyres, worked out at every step while the car moves. A parked car at
// rest goes to sleep (see VehicleController::settle) and costs nothing until something wakes
// it: something that moves coming near, a push, a move by game code, or a driver.
class SleepingVehicle : public btRaycastVehicle {
  public:
    using btRaycastVehicle::btRaycastVehicle;
    // Skipped during sleep, so the wheels keep the contacts of the last active step.
    void updateAction(btCollisionWorld* world, btScalar step) override {
        if (getRigidBody()->isActive()) btRaycastVehicle::updateAction(world, step);
    }
};

struct VehicleState {
    PhysicsWorld* physics = nullptr;
    BodySlot* chassis = nullptr;
    std::unique_ptr<VehicleRays> rays;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::vector<bool> front;               // steering wheels
    std::vector<Ref<GameObject>> visuals;  // per wheel, may be empty
    std::vector<Quat> restTurn;            // each visual's rotation relative to the car at rest
    // The chassis' travel over the last step. Bullet's own velocity right after a step holds
    // the suspension's push that gravity takes back in the next one, so a parked car would
    // read as moving; what it really moved is the honest speed.
    btVector3 lastOrigin{0, 0, 0};
    btVector3 travel{0, 0, 0};
    float travelDt = 0;
    // Rest. Bullet alone never puts a parked car to sleep: its velocity after a step holds
    // that push, well above any sleeping threshold. So the car sleeps when its honest travel
    // has stayed at nothing for a while with nothing that moves within reach, and keeps its
    // velocities, so that it wakes in the state it would have been in awake.
    btQuaternion lastRotation = btQuaternion::getIdentity();
    int stillSteps = 0;
    bool asleep = false;
    uint64_t staticEpochAsleep = 0;
    btVector3 keptLinear{0, 0, 0}, keptAngular{0, 0, 0};

    void sleep(const Impl& impl) {
        btRigidBody& b = *chassis->body;
        keptLinear = b.getLinearVelocity();
        keptAngular = b.getAngularVelocity();
        staticEpochAsleep = impl.staticEpoch;
        b.setActivationState(ISLAND_SLEEPING);
        asleep = true;
    }
    void wake() {
        if (!asleep) return;
        asleep = false;
        stillSteps = 0;
        btRigidBody& b = *chassis->body;
        // Asleep, Bullet held it at zero; a velocity set by game code meanwhile stands.
        if (b.getLinearVelocity().isZero() && b.getAngularVelocity().isZero()) {
            b.setLinearVelocity(keptLinear);
            b.setAngularVelocity(keptAngular);
        }
        if (b.getActivationState() == ISLAND_SLEEPING ||
            b.getActivationState() == WANTS_DEACTIVATION)
            b.forceActivationState(ACTIVE_TAG);
        b.setDeactivationTime(0);
    }

    ~VehicleState() {
        if (chassis && chassis->body) wake();
        if (vehicle && physics) physics->impl().dynamics->removeVehicle(vehicle.get());
    }
};

// Whether anything that can move, other than the car itself, is within reach of its wheels
// and body: a walker, the player, a body awake. Static solids are followed by their epoch.
bool movesNear(const Impl& impl, const btRigidBody& chassis, const Component* self) {
    struct Near : btBroadphaseAabbCallback {
        const Component* self = nullptr;
        bool found = false;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const auto* e = static_cast<const Entry*>(o->getUserPointer());
            if (found || !e || e->body == self || e->kind == Kind::StaticSolid ||
                isTriggerKind(e->kind))
                return true;
            if (e->kind == Kind::DynamicBody && !o->isActive()) return true;  // asleep too
            const Rigidbody* rb = e->collider ? e->collider->rigidbody : nullptr;
            if (e->kind == Kind::DynamicProxy && rb && rb->isSleeping()) return true;
            found = true;
            return true;
        }
    } near;
    near.self = self;
    // Two metres: further than anything in town moves in one step.
    constexpr float kReach = 2.0f;
    btVector3 lo, hi, reach(kReach, kReach, kReach);
    chassis.getAabb(lo, hi);
    impl.broadphase->aabbTest(lo - reach, hi + reach, near);
    return near.found;
}

}  // namespace physics_detail

// Defined here because the header only declares VehicleState, and unique_ptr needs the full type
// to delete it.
VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

void VehicleController::awake() {
    if (auto* pw = physicsOf(*this)) pw->addVehicle(*this);
}

void VehicleController::onDestroy() {
    if (auto* pw = physicsOf(*this)) pw->removeVehicle(*this);
}

bool VehicleController::usesBody(const BodySlot& b) const {
    return state_ && state_->chassis == &b;
}

// Destroying the state also takes the vehicle out of the dynamics world. Both speeds read 0 until
// a later step has attached and measured again, while steer_ keeps its value.
void VehicleController::detachFromPhysics() {
    state_.reset();
}

namespace {

struct WheelPlace {
    Vec3 center;  // wheel centre at rest, in the car's frame
    Ref<GameObject> visual;
};

std::vector<WheelPlace> wheelPlaces(const VehicleController& v) {
    std::vector<WheelPlace> out;
    const Transform& car = v.transform();
    Quat inv = car.rotation().inverse();
    for (const auto& w : v.wheels)
        if (GameObject* o = w.get())
            out.push_back({inv * (o->transform().position() - car.position()), o});
    if (!out.empty()) return out;
    // No wheel objects: the bottom corners of the first box, a wheel's width in.
    const BoxCollider* box = v.gameObject().getComponent<BoxCollider>();
    Vec3 size = box ? box->size() : Vec3{1.8f, 1.0f, 4.0f};
    Vec3 c = box ? box->center() : Vec3{};
    float x = size.x * 0.5f - v.wheelWidth * 0.5f;
    float z = size.z * 0.5f - v.wheelRadius;
    float y = c.y - size.y * 0.5f;
    for (float sz : {1.0f, -1.0f})
        for (float sx : {-1.0f, 1.0f})
            out.push_back({{c.x + sx * x, y, c.z + sz * z}, nullptr});
    return out;
}

}  // namespace

// Returns false when there is no dynamic body in the world to drive. Cheap to call at each step:
// it returns early while the slot is unchanged and builds a new vehicle when it differs.
bool VehicleController::attach() {
    PhysicsWorld* pw = physicsOf(*this);
    Rigidbody* rb = gameObject().getComponent<Rigidbody>();
    if (!pw || !rb || !rb->isActiveAndEnabled() || rb->isKinematic) return false;
    BodySlot* slot = rb->slot_;
    if (!slot || !slot->inWorld) return false;
    if (state_ && state_->chassis == slot) return true;

    state_ = std::make_unique<VehicleState>();
    VehicleState& s = *state_;
    s.physics = pw;
    s.chassis = slot;
    auto& dyn = *pw->impl().dynamics;
    s.rays = std::make_unique<VehicleRays>(dyn, rb);
    btRaycastVehicle::btVehicleTuning tuning;  // copied into each wheel
    tuning.m_suspensionStiffness = suspensionStiffness;
    tuning.m_suspensionDamping = suspensionDamping;
    tuning.m_suspensionCompression = suspensionCompression;
    tuning.m_frictionSlip = frictionSlip;
    tuning.m_maxSuspensionTravelCm = suspensionRestLength * 100.0f;
    // Ten times the car's weight for each wheel: 98100 N at 1000 kg.
    tuning.m_maxSuspensionForce = std::max(rb->mass, 1.0f) * 9.81f * 10.0f;
    btRigidBody* body = slot->body.get();
    // An awake chassis lets updateAction run; physicsStep then allows a parked one to sleep again.
    body->setActivationState(DISABLE_DEACTIVATION);
    s.vehicle = std::make_unique<SleepingVehicle>(tuning, body, s.rays.get());
    s.vehicle->setCoordinateSystem(0, 1, 2);
    dyn.addVehicle(s.vehicle.get());

    auto places = wheelPlaces(*this);
    float frontZ = -1e9f;
    for (const auto& p : places)
        frontZ = std::max(frontZ, p.center.z);
    Quat carInv = transform().rotation().inverse();
    for (const auto& p : places) {
        // Suspension starts a rest length above the wheel centre; the body's frame is the
        // object's moved to the centre of mass.
        Vec3 connection = p.center + Vec3::up() * suspensionRestLength - rb->centerOfMass;
        // Wheels within 5 cm of the foremost one steer too: with frontZ at 1.65, 1.62 is a front
        // wheel and 1.5 is not.
        bool front = p.center.z >= frontZ - 0.05f;
        // Directions are in the chassis frame: suspension down, axle along -x. A centre at y =
        // -0.5 with rest length 0.25 connects at -0.25, and Bullet's ray of rest length plus
        // radius ends at -0.85, the wheel's lowest point at rest.
        btWheelInfo& w =
            s.vehicle->addWheel(toBt(connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                suspensionRestLength, wheelRadius, tuning, front);
        w.m_rollInfluence = rollInfluence;
        s.front.push_back(front);
        s.visuals.push_back(p.visual);
        s.restTurn.push_back(p.visual ? carInv * p.visual->transform().rotation()
                                      : Quat::identity());
    }
    return true;
}

// Keys add to the axes before clamping, so an axis at 0.5 plus W gives 1.5, held to 1. Without an
// Input all three stay 0.
void VehicleController::readInput(float& throttle, float& steer, float& brake) const {
    throttle = steer = brake = 0;
    const Input* in = world().get<Input>();
    if (!in) return;
    throttle = in->axis("Throttle");
    steer = in->axis("Steer");
    brake = in->axis("Brake");
    if (keyboard) readKeys(*in, throttle, steer, brake);
    throttle = std::clamp(throttle, -1.0f, 1.0f);
    steer = std::clamp(steer, -1.0f, 1.0f);
    brake = std::clamp(brake, 0.0f, 1.0f);
}

void VehicleController::readKeys(const Input& in, float& throttle, float& steer, float& brake) {
    if (in.key(Key::W) || in.key(Key::Up)) throttle += 1;
    if (in.key(Key::S) || in.key(Key::Down)) throttle -= 1;
    if (in.key(Key::D) || in.key(Key::Right)) steer += 1;
    if (in.key(Key::A) || in.key(Key::Left)) steer -= 1;
    if (in.key(Key::Space)) brake += 1;
}

void VehicleController::physicsStep(float dt) {
    if (!gameObject().activeInHierarchy() || !attach()) {
        detachFromPhysics();
        return;
    }
    btRaycastVehicle& v = *state_->vehicle;
    int n = v.getNumWheels();
    btRigidBody& chassis = *state_->chassis->body;
    state_->lastOrigin = chassis.getWorldTransform().getOrigin();
    state_->lastRotation = chassis.getWorldTransform().getRotation();
    float throttle = 0, steerIn = 0, brake = 0;
    bool driving = enabled() && engineRunning;
    if (driving) readInput(throttle, steerIn, brake);
    if (state_->asleep) {
        const Impl& impl = state_->physics->impl();
        if (driving || chassis.getActivationState() != ISLAND_SLEEPING ||
            impl.staticEpoch != state_->staticEpochAsleep ||
            movesNear(impl, chassis, state_->chassis->rb))
            state_->wake();
    }
    // A driven car never sleeps; a parked one may, once it has come to rest.
    int wanted = driving ? DISABLE_DEACTIVATION : ACTIVE_TAG;
    if ((chassis.getActivationState() == DISABLE_DEACTIVATION) != driving) {
        chassis.forceActivationState(wanted);
        chassis.activate(true);
    }

    float kmh = ForwardSpeed();
    float engine = 0;
    float brakeShare = brake;
    if (throttle > 0) {
        if (kmh < -1.0f)
            brakeShare = std::max(brakeShare, throttle);
        else if (kmh < maxSpeed)
            engine = throttle;
    } else if (throttle < 0) {
        if (kmh > 1.0f)
            brakeShare = std::max(brakeShare, -throttle);
        else if (-kmh < maxReverseSpeed)
            engine = throttle * 0.6f;
    }
    if (!driving) brakeShare = 1;  // parked

    // Steering eases towards the input and turns less at speed.
    float step = steerSpeed * dt;
    steer_ += std::clamp(steerIn - steer_, -step, step);
    float speedShare = std::clamp(std::fabs(kmh) / std::max(maxSpeed, 1.0f), 0.0f, 1.0f);
    float angle = steer_ * maxSteerAngle * (1.0f - 0.6f * speedShare) * kDegToRad;

    int driven = 0;
    for (int i = 0; i < n; ++i)
        driven += state_->front[static_cast<size_t>(i)] ? 0 : 1;
    if (driven == 0) driven = n;
    // Rolling resistance when nothing is pressed, so a car coasts to a stop.
    float mass = 1.0f / std::max(state_->chassis->body->getInvMass(), 1e-6f);
    float coast = 0.015f * mass * 9.81f;
    float brakeForce = std::max(brakeShare * maxBrakeForce, engine == 0 ? coast : 0.0f);
    for (int i = 0; i < n; ++i) {
        bool front = state_->front[static_cast<size_t>(i)];
        bool drives = !front || driven == n;
        v.applyEngineForce(drives ? engine * maxEngineForce / driven : 0.0f, i);
        // Bullet's brake is the largest rolling impulse per step, per wheel.
        v.setBrake(brakeForce / n * dt, i);
        v.setSteeringValue(front ? angle : 0.0f, i);
    }
}

void VehicleController::physicsStepped(float dt) {
    if (!state_) return;  // physicsStep found nothing to drive
    const btTransform& pose = state_->chassis->body->getWorldTransform();
    state_->travel = pose.getOrigin() - state_->lastOrigin;
    state_->travelDt = dt;
    settle();
}

void VehicleController::settle() {
    VehicleState& s = *state_;
    if (s.asleep) return;
    btRigidBody& chassis = *s.chassis->body;
    // Still: under a tenth of a millimetre and of a milliradian over the step.
    constexpr float kStillTravel = 1e-4f, kStillTurn = 1e-4f;
    constexpr int kStillSteps = 50;  // a second at the fixed step
    bool parked = !(enabled() && engineRunning) && chassis.getActivationState() == ACTIVE_TAG;
    btQuaternion turn = chassis.getWorldTransform().getRotation() * s.lastRotation.inverse();
    bool still = s.travel.length() < kStillTravel && turn.getAngleShortestPath() < kStillTurn;
    if (!parked || !still) {
        s.stillSteps = 0;
        return;
    }
    if (++s.stillSteps < kStillSteps) return;
    const Impl& impl = s.physics->impl();
    if (movesNear(impl, chassis, state_->chassis->rb)) return;
    s.sleep(impl);
}

// 0.5 m in 0.02 s is 25 m/s, times 3.6 is 90 km/h.
float VehicleController::CurrentSpeed() const {
    if (!state_ || state_->travelDt <= 0) return 0;
    return state_->travel.length() / state_->travelDt * 3.6f;
}

// Column 2 is the chassis' z axis in world space; the dot product drops sideways and vertical
// travel.
float VehicleController::ForwardSpeed() const {
    if (!state_ || state_->travelDt <= 0) return 0;
    const btVector3 fwd = state_->chassis->body->getWorldTransform().getBasis().getColumn(2);
    return state_->travel.dot(fwd) / state_->travelDt * 3.6f;
}

// Reads stored ray results and casts nothing; a sleeping car reports its last contacts.
int VehicleController::WheelsOnGround() const {
    if (!state_) return 0;
    int on = 0;
    for (int i = 0; i < state_->vehicle->getNumWheels(); ++i)
        on += state_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
    return on;
}

void VehicleController::lateUpdate(float) {
    if (!state_) return;
    btRaycastVehicle& v = *state_->vehicle;
    for (int i = 0; i < v.getNumWheels(); ++i) {
        GameObject* o = state_->visuals[static_cast<size_t>(i)].get();
        if (!o) continue;
        // Passing true takes the chassis pose from its motion state, if it has one, so the wheels
        // follow the interpolated pose and not the raw step.
        v.updateWheelTransform(i, true);
        const btTransform& t = v.getWheelInfo(i).m_worldTransform;
        o->transform().setPosition(fromBt(t.getOrigin()));
        o->transform().setRotation(fromBt(t.getRotation()) *
                                   state_->restTurn[static_cast<size_t>(i)]);
    }
}

void VehicleController::describe(TypeBuilder<VehicleController>& t) {
    t.field("engineRunning", &VehicleController::engineRunning)
        .field("keyboard", &VehicleController::keyboard)
        .field("maxEngineForce", &VehicleController::maxEngineForce)
        .field("maxBrakeForce", &VehicleController::maxBrakeForce)
        .field("maxSpeed", &VehicleController::maxSpeed)
        .field("maxReverseSpeed", &VehicleController::maxReverseSpeed)
        .field("maxSteerAngle", &VehicleController::maxSteerAngle)
        .field("steerSpeed", &VehicleController::steerSpeed)
        .field("wheelRadius", &VehicleController::wheelRadius)
        .field("wheelWidth", &VehicleController::wheelWidth)
        .field("suspensionRestLength", &VehicleController::suspensionRestLength)
        .field("suspensionStiffness", &VehicleController::suspensionStiffness)
        .field("suspensionDamping", &VehicleController::suspensionDamping)
        .field("suspensionCompression", &VehicleController::suspensionCompression)
        .field("frictionSlip", &VehicleController::frictionSlip)
        .field("rollInfluence", &VehicleController::rollInfluence)
        .field("wheels", &VehicleController::wheels)
        .op("StartEngine", &VehicleController::StartEngine)
        .op("StopEngine", &VehicleController::StopEngine)
        .op("ToggleEngine", &VehicleController::ToggleEngine);
}

}  // namespace engine
