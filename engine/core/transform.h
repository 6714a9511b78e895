#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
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
    void setLocalPosition(Vec3 p) { pos_ = p; }
    void setLocalRotation(Quat q) { rot_ = q.normalized(); }
    void setLocalScale(Vec3 s) { scale_ = s; }
    void setLocalEulerAngles(Vec3 degrees) { rot_ = Quat::euler(degrees); }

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
    GameObject* owner_;
    Vec3 pos_{};
    Quat rot_{};
    Vec3 scale_{1, 1, 1};
};

}  // namespace engine
