/*
 * Keeps each object's local pose and works out its world pose only when asked. Setters write the
 * local values and then touch(), which passes a new stamp down the subtree; readers go through
 * refreshWorld(), which recomputes when the cached pose carries another stamp. The same walk down
 * the tree queues watched transforms on the world's moved list.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

void Transform::touch() {
    stamp_ = owner_->world().nextTransformStamp();
    markTree(stamp_);
}

// The newest stamp is the latest of any chain it reaches, so it can be written down the tree
// as it is. Objects that move every frame have few descendants; those with many rarely move.
void Transform::markTree(uint64_t stamp) {
    treeStamp_ = stamp;
    // queued_ keeps a transform that moves several times from being listed twice.
    if (watchers_ && !queued_) queueMoved();
    for (const auto& child : owner_->children())
        child->transform().markTree(stamp);
}

void Transform::queueMoved() {
    queued_ = true;
    owner_->world().moved_.push_back(this);
}

// With two watches, the first call leaves the queue entry alone and the second removes it. The
// test for zero first keeps the unsigned count from wrapping.
void Transform::unwatch() {
    if (watchers_ && --watchers_ == 0 && queued_) owner_->world().forgetMoved(*this);
}

void Transform::setLocalPosition(Vec3 p) {
    pos_ = p;
    touch();
}

void Transform::setLocalRotation(Quat q) {
    rot_ = q.normalized();
    touch();
}

void Transform::setLocalScale(Vec3 s) {
    scale_ = s;
    touch();
}

void Transform::setLocalEulerAngles(Vec3 degrees) {
    rot_ = Quat::euler(degrees);
    touch();
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

// Brings the parents up to date first, then applies scale, rotation and position in that order.
// Under an unrotated parent at (10,0,0) with scale 2, local (1,0,0) becomes (12,0,0).
void Transform::refreshWorld() const {
    if (worldStamp_ == treeStamp_) return;
    if (const Transform* p = parent()) {
        p->refreshWorld();
        worldPos_ = p->worldPos_ + p->worldRot_ * mul(p->worldScale_, pos_);
        worldRot_ = p->worldRot_ * rot_;
        worldScale_ = mul(p->worldScale_, scale_);
    } else {
        worldPos_ = pos_;
        worldRot_ = rot_;
        worldScale_ = scale_;
    }
    worldStamp_ = treeStamp_;
}

// Marks the whole subtree, since each descendant's cached pose was built from the ones above it.
// The all-ones value serves as a stamp that matches no real one.
void Transform::forgetWorld() {
    worldStamp_ = ~uint64_t{0};
    for (const auto& child : owner_->children())
        child->transform().forgetWorld();
}

Vec3 Transform::position() const {
    refreshWorld();
    return worldPos_;
}

Quat Transform::rotation() const {
    refreshWorld();
    return worldRot_;
}

Vec3 Transform::lossyScale() const {
    refreshWorld();
    return worldScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    refreshWorld();
    return worldPos_ + worldRot_ * mul(worldScale_, local);
}

// Undoes transformPoint() in reverse: position, rotation, then scale. An axis with zero scale
// can't be undone and gives 0 instead of a division by zero.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 s = lossyScale();
    Vec3 r = rotation().inverse() * (world - position());
    return {s.x != 0 ? r.x / s.x : 0, s.y != 0 ? r.y / s.y : 0, s.z != 0 ? r.z / s.z : 0};
}

void Transform::setPosition(Vec3 p) {
    const Transform* par = parent();
    pos_ = par ? par->inverseTransformPoint(p) : p;
    touch();
}

void Transform::setRotation(Quat q) {
    const Transform* par = parent();
    rot_ = (par ? par->rotation().inverse() * q : q).normalized();
    touch();
}

void Transform::rotate(Vec3 degrees, Space space) {
    Quat delta = Quat::euler(degrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(rot_ * delta);
    else
        setRotation(delta * rotation());
}

void Transform::translate(Vec3 delta, Space space) {
    // A Self delta is rotated but not scaled, so its length is in world units even on a scaled
    // object.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::lookAt(Vec3 worldTarget, Vec3 up) {
    Vec3 dir = worldTarget - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (length(dir) < 1e-6f) return;
    setRotation(Quat::lookRotation(dir, up));
}

}  // namespace engine
