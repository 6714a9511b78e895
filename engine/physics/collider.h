#pragma once
// Colliders: the shapes the physics world knows. A collider is solid (it blocks the walking
// character, cars and rigid bodies, and stops ray casts) or a trigger (a volume that reports
// what enters, stays in and leaves it; see physics_world.h for the rule of which pairs report).
//
// A collider takes part only while it is enabled and its object is active in the hierarchy.
// It follows its object's world transform: moves made by game code are seen by ray casts in
// the same frame and by triggers at the next physics step. Sizes scale with the object's
// world scale (a sphere by the largest axis; a capsule's radius by the largest of the two
// axes across it).
//
// A collider belongs to a "body": the nearest active Rigidbody or CharacterController on its
// own object or an ancestor. Colliders of one body never report triggers with each other and
// never block their own body.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

template <class T>
class TypeBuilder;
class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct ColliderSlot;
struct Impl;
}  // namespace physics_detail

enum class ShapeKind { Box, Sphere, Capsule };

// A collider's shape in world space, scale applied.
struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 center;           // world position of the shape's centre
    Quat rotation;         // world rotation
    Vec3 halfExtents;      // box
    float radius = 0;      // sphere, capsule
    float halfHeight = 0;  // capsule: half the distance between the two sphere centres
    int axis = 1;          // capsule: 0 = x, 1 = y, 2 = z in the shape's frame
    bool operator==(const WorldShape&) const = default;
};

// World pose of an object in one walk up its parents (position, rotation, scale).
struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
};
WorldPose worldPoseOf(const GameObject& object);

// A collider's own fields that shape it, apart from where its object stands. The physics world
// keeps the last one it built from, so that a field changed by game code is seen at the next
// placement without working the shape out again for every collider that did not change.
struct ShapeSettings {
    bool isTrigger = false;
    Vec3 center;
    Vec3 dimensions;  // box: size; sphere: (radius, 0, 0); capsule: (radius, height, 0)
    int axis = 1;
    bool operator==(const ShapeSettings&) const = default;
};

class Collider : public Component {
  public:
    // The fields that shape a collider are set through setters, so that the physics world
    // hears of a change instead of comparing every collider's fields at every placement.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on);
    Vec3 center() const { return center_; }  // in the object's local space
    void setCenter(Vec3 c);

    // The shape as it stands in the world now.
    WorldShape worldShape() const { return shapeAt(worldPoseOf(gameObject())); }
    // The shape it would have with its object at `pose`.
    virtual WorldShape shapeAt(const WorldPose& pose) const = 0;
    virtual ShapeSettings settings() const = 0;
    // A closed triangle mesh of the shape in world space (navigation building, debug views).
    // Indices are appended relative to `vertices.size()` at the call.
    void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const;

    // The active Rigidbody on this object or its nearest ancestor that has one, or null.
    Rigidbody* attachedRigidbody() const;
    // The object a ray cast reports for this collider: the attached rigid body's object, or
    // this collider's own object.
    GameObject& hitObject() const;
    // True while the physics world holds this collider (enabled, active, world installed).
    bool isInPhysicsWorld() const { return slot_ != nullptr; }

    void onEnable() override;
    void onDisable() override;

    static void describe(TypeBuilder<Collider>& t);

  protected:
    // Tells the physics world that a field shaping this collider changed.
    void shapeChanged();
    template <class T>
    void set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        shapeChanged();
    }
    bool isTrigger_ = false;
    Vec3 center_;

  private:
    friend class PhysicsWorld;
    friend class CharacterController;
    friend struct physics_detail::ColliderSlot;
    friend struct physics_detail::Impl;
    physics_detail::ColliderSlot* slot_ = nullptr;
};

class BoxCollider : public Collider {
  public:
    Vec3 size() const { return size_; }
    void setSize(Vec3 s) { set(size_, s); }
    WorldShape shapeAt(const WorldPose& pose) const override;
    ShapeSettings settings() const override;
    static void describe(TypeBuilder<BoxCollider>& t);

  private:
    Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void setRadius(float r) { set(radius_, r); }
    WorldShape shapeAt(const WorldPose& pose) const override;
    ShapeSettings settings() const override;
    static void describe(TypeBuilder<SphereCollider>& t);

  private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void setRadius(float r) { set(radius_, r); }
    float height() const { return height_; }  // end to end, caps included
    void setHeight(float h) { set(height_, h); }
    int direction() const { return direction_; }  // the long axis: 0 = x, 1 = y, 2 = z
    void setDirection(int axis) { set(direction_, axis); }
    WorldShape shapeAt(const WorldPose& pose) const override;
    ShapeSettings settings() const override;
    static void describe(TypeBuilder<CapsuleCollider>& t);

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// The shape of a capsule of `radius` and end-to-end `height` along `axis`, with the given
// world pose and local centre, scaled the way colliders scale.
WorldShape capsuleShape(const WorldPose& pose, Vec3 center, float radius, float height, int axis);

}  // namespace engine
