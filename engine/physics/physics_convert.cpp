// Conversions between our value types and Bullet's, and the Bullet shape of a collider.
#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"

namespace engine::physics_detail {

btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Quat fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
// Bullet's constructor takes the rotation first, the reverse of the order here.
btTransform toBt(Vec3 position, Quat rotation) {
    return btTransform(toBt(rotation), toBt(position));
}

// Sizes below this are treated as this: Bullet misbehaves with zero-sized shapes.
static constexpr float kMinSize = 1e-4f;

// Builds from the dimensions alone; centre and rotation are not part of the shape and have to be
// set on the collision object. The caller owns the result.
std::unique_ptr<btCollisionShape> makeShape(const WorldShape& ws) {
    switch (ws.kind) {
        case ShapeKind::Box: {
            // The margin is at most half the thinnest half extent: 0.01 gives 0.005, while a box
            // with half extents of 1 gets the full 0.04.
            Vec3 h = ws.halfExtents;
            auto box = std::make_unique<btBoxShape>(btVector3(
                std::max(h.x, kMinSize), std::max(h.y, kMinSize), std::max(h.z, kMinSize)));
            // Bullet keeps a margin inside boxes; a small one keeps thin boxes exact.
            box->setMargin(std::min(0.04f, 0.5f * std::max(kMinSize, std::min({h.x, h.y, h.z}))));
            return box;
        }
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(std::max(ws.radius, kMinSize));
        case ShapeKind::Capsule: {
            float r = std::max(ws.radius, kMinSize);
            // Bullet measures a capsule between its two sphere centres, caps excluded, so one 2
            // units tall with radius 0.5 is passed as 1.
            float height = 2 * ws.halfHeight;
            if (ws.axis == 0) return std::make_unique<btCapsuleShapeX>(r, height);
            if (ws.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, height);
            return std::make_unique<btCapsuleShape>(r, height);
        }
    }
    return nullptr;
}

// Compares exactly and ignores the pose. CharacterController::move relies on this to place its
// collider directly only while the size it was built with still holds.
bool sameDimensions(const WorldShape& a, const WorldShape& b) {
    return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.halfHeight == b.halfHeight && a.axis == b.axis;
}

bool samePose(const WorldShape& a, const WorldShape& b) {
    return a.center == b.center && a.rotation == b.rotation;
}

// The cast is unchecked, so a collision object's user pointer must hold an Entry or null.
const Entry* entryOf(const btCollisionObject* o) {
    return o ? static_cast<const Entry*>(o->getUserPointer()) : nullptr;
}

// For a collision object's proxy, Bullet stores that object in m_clientObject.
const Entry* entryOf(const btBroadphaseProxy* proxy) {
    return entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Null when the world has no PhysicsWorld, so callers must check.
PhysicsWorld* physicsOf(const Component& c) {
    return c.world().get<PhysicsWorld>();
}

}  // namespace engine::physics_detail
