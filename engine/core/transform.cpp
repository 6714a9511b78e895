#include "engine/core/transform.h"

#include "engine/core/game_object.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(pos_) : pos_;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * rot_ : rot_;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? mul(p->lossyScale(), scale_) : scale_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return position() + rotation() * mul(lossyScale(), local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 s = lossyScale();
    Vec3 r = rotation().inverse() * (world - position());
    return {s.x != 0 ? r.x / s.x : 0, s.y != 0 ? r.y / s.y : 0, s.z != 0 ? r.z / s.z : 0};
}

void Transform::setPosition(Vec3 p) {
    const Transform* par = parent();
    pos_ = par ? par->inverseTransformPoint(p) : p;
}

void Transform::setRotation(Quat q) {
    const Transform* par = parent();
    rot_ = (par ? par->rotation().inverse() * q : q).normalized();
}

void Transform::rotate(Vec3 degrees, Space space) {
    Quat delta = Quat::euler(degrees);
    if (space == Space::Self)
        rot_ = (rot_ * delta).normalized();
    else
        setRotation(delta * rotation());
}

void Transform::translate(Vec3 delta, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::lookAt(Vec3 worldTarget, Vec3 up) {
    Vec3 dir = worldTarget - position();
    if (length(dir) < 1e-6f) return;
    setRotation(Quat::lookRotation(dir, up));
}

}  // namespace engine
