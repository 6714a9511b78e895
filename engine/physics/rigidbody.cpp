/*
 * Passes a body's velocity, force and sleep calls straight to its Bullet body, and enters or
 * leaves the physics world as the component is switched on or off. No motion state is kept here,
 * so without a simulated body getters return zero or false and setters are dropped.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"

namespace engine {

using namespace physics_detail;

// Gives null when the component is unregistered, its body is outside the Bullet world, or game
// code moves it (kinematic). Callers must test for that.
static btRigidBody* simulated(const Rigidbody& rb, BodySlot* slot) {
    return slot && slot->inWorld && !rb.isKinematic ? slot->body.get() : nullptr;
}

Vec3 Rigidbody::velocity() const {
    btRigidBody* b = simulated(*this, slot_);
    return b ? fromBt(b->getLinearVelocity()) : Vec3{};
}

void Rigidbody::setVelocity(Vec3 v) {
    if (btRigidBody* b = simulated(*this, slot_)) {
        b->setLinearVelocity(toBt(v));
        // A sleeping body is not integrated, so without waking it the new velocity would have no
        // effect.
        b->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    btRigidBody* b = simulated(*this, slot_);
    return b ? fromBt(b->getAngularVelocity()) : Vec3{};
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (btRigidBody* b = simulated(*this, slot_)) {
        b->setAngularVelocity(toBt(w));
        b->activate(true);
    }
}

void Rigidbody::addForce(Vec3 f, ForceMode mode) {
    btRigidBody* b = simulated(*this, slot_);
    if (!b) return;
    // The mass is recovered from Bullet's inverse, with a floor against dividing by zero. For mass
    // 2, a VelocityChange of 3 becomes an impulse of 6, which Bullet multiplies by 0.5 to give 3
    // again.
    float m = 1.0f / std::max(b->getInvMass(), 1e-9f);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(toBt(f));
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(toBt(f * m));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(toBt(f));
            break;
        case ForceMode::VelocityChange:
            b->applyCentralImpulse(toBt(f * m));
            break;
    }
    b->activate(true);
}

void Rigidbody::addTorque(Vec3 t, ForceMode mode) {
    btRigidBody* b = simulated(*this, slot_);
    if (!b) return;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b->applyTorque(toBt(t));
    else
        b->applyTorqueImpulse(toBt(t));
    b->activate(true);
}

bool Rigidbody::isSleeping() const {
    btRigidBody* b = simulated(*this, slot_);
    return b && !b->isActive();
}

void Rigidbody::wakeUp() {
    if (btRigidBody* b = simulated(*this, slot_)) b->activate(true);
}

// Without a physics world this does nothing; one installed later picks up enabled bodies in its
// constructor.
void Rigidbody::onEnable() {
    if (auto* pw = world().get<PhysicsWorld>()) pw->addBody(*this);
}

void Rigidbody::onDisable() {
    if (auto* pw = world().get<PhysicsWorld>()) pw->removeBody(*this);
}

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("freezeRotation", &Rigidbody::freezeRotation)
        .field("centerOfMass", &Rigidbody::centerOfMass);
}

}  // namespace engine
