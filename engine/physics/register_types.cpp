/*
 * Enters the physics component types in the registry under their names, telling it which ones
 * derive from Collider. PhysicsWorld looks up Rigidbody and CharacterController there once, in its
 * constructor, so this has to run before a physics world is built.
 */
#include "engine/core/type_builder.h"
#include "engine/physics/car_camera.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/first_person_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/turn_with.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/setup.h"

namespace engine {

// Colliders share the "isTrigger" and "center" fields of their base.
void registerPhysicsTypes(Registry& registry) {
    registerType<Collider>(registry, "Collider");
    registerType<BoxCollider, Collider>(registry, "BoxCollider");
    registerType<SphereCollider, Collider>(registry, "SphereCollider");
    registerType<CapsuleCollider, Collider>(registry, "CapsuleCollider");
    // Registered as a Collider because the character is one: PhysicsWorld adds it through
    // addCollider().
    registerType<CharacterController, Collider>(registry, "CharacterController");
    registerType<Rigidbody>(registry, "Rigidbody");
    registerType<FirstPersonController>(registry, "FirstPersonController");
    registerType<TurnWith>(registry, "TurnWith");
    registerType<VehicleController>(registry, "VehicleController");
    registerType<CarCamera>(registry, "CarCamera");
}

}  // namespace engine
