#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return pos_; }
    Quat localRotation() const { return rot_; }
    Vec3 localScale() const { return scale_; }
    Vec3 localEulerAngles() const { return rot_.eulerAngles(); }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    void setLocalEulerAngles(Vec3 degrees);

    // When this transform itself last changed (or its object changed parent), on its world's
    // clock. What follows an object's world pose compares hierarchyStamp() with the clock it
    // read at its last look, and does no work for the many objects that never move.
    uint64_t stamp() const { return stamp_; }
    // The latest stamp of this transform and its ancestors: a parent's move moves it too.
    // Kept up to date as changes happen, so reading it costs nothing.
    uint64_t hierarchyStamp() const { return treeStamp_; }

    // Something follows this object's world pose (the physics world, for its colliders):
    // while watched, a move of it or of a parent, or a change of its layer, puts it once on
    // its world's list of moved objects (World::takeMoved), so that the follower looks only
    // at what moved instead of at everything it follows. Counted: each watch needs an unwatch.
    void watch() { ++watchers_; }
    void unwatch();
    bool watched() const { return watchers_ != 0; }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    void setPositionAndRotation(Vec3 p, Quat q) {
        setPosition(p);
        setRotation(q);
    }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    // Turns by Euler angles (degrees) about the object's own axes or the world's.
    void rotate(Vec3 degrees, Space space = Space::Self);
    void translate(Vec3 delta, Space space = Space::Self);
    void lookAt(Vec3 worldTarget, Vec3 up = Vec3::up());

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

  private:
    friend class GameObject;
    friend class World;
    friend class SceneBuilder;
    void touch();
    void markTree(uint64_t stamp);
    void queueMoved();
    // Brings the world pose below up to date; it is worked out again only after this
    // transform or a parent changed (hierarchyStamp), so reading where a still object is
    // costs no climb up its parents.
    void refreshWorld() const;
    // For a subtree put under a parent without a change of stamp (as scenes are built).
    void forgetWorld();

    GameObject* owner_;
    uint64_t stamp_ = 0;
    uint64_t treeStamp_ = 0;
    uint32_t watchers_ = 0;
    bool queued_ = false;  // on the world's moved list
    Vec3 pos_{};
    Quat rot_{};
    Vec3 scale_{1, 1, 1};
    mutable uint64_t worldStamp_ = ~uint64_t{0};  // hierarchyStamp the world pose is for
    mutable Vec3 worldPos_{};
    mutable Quat worldRot_{};
    mutable Vec3 worldScale_{1, 1, 1};
};

}  // namespace engine
