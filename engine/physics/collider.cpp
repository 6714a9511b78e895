/*
 * Turns a collider's local dimensions and its object's place in the hierarchy into a world-space
 * shape, and that shape into triangles. The poses come from worldPoseOf, and each shapeAt applies
 * one to its own centre and size, so a shape depends only on the pose handed in and the collider's
 * fields. The same colliders enter and leave the PhysicsWorld as they are enabled and disabled,
 * and climb the parents to find the body they belong to. In a world with no PhysicsWorld those
 * steps do nothing.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

WorldPose worldPoseOf(const GameObject& object) {
    // Root first, so each level costs one rotation and one scale.
    const GameObject* chain[64];
    int n = 0;
    for (const GameObject* o = &object; o && n < 64; o = o->parent())
        chain[n++] = o;
    WorldPose p;
    for (int i = n - 1; i >= 0; --i) {
        const Transform& t = chain[i]->transform();
        // Position comes first because it needs the rotation and scale of the parents alone,
        // before this level's own are folded in. An unrotated parent at x = 10 with scale 2 puts a
        // child with local x = 3 at 10 + 2 * 3 = 16.
        p.position = p.position + p.rotation * mul(p.scale, t.localPosition());
        p.rotation = p.rotation * t.localRotation();
        p.scale = mul(p.scale, t.localScale());
    }
    return p;
}

static Vec3 absv(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

static WorldShape placed(const WorldPose& pose, Vec3 center) {
    WorldShape s;
    // The signed scale is used here, unlike for the sizes: a mirrored object moves its collider's
    // centre to the other side, while its extents stay positive.
    s.center = pose.position + pose.rotation * mul(pose.scale, center);
    s.rotation = pose.rotation;
    return s;
}

// `height` is measured from tip to tip, caps included. With radius 0.5, height 2 and scale (1, 3,
// 1) along y, the radius stays 0.5, the scaled height is 6 and halfHeight is 3 - 0.5 = 2.5.
WorldShape capsuleShape(const WorldPose& pose, Vec3 center, float radius, float height, int axis) {
    WorldShape s = placed(pose, center);
    s.kind = ShapeKind::Capsule;
    // The axis indexes the scale below, so a direction outside x, y, z (0 to 2) is pulled into
    // range first.
    axis = std::clamp(axis, 0, 2);
    Vec3 sc = absv(pose.scale);
    // The cross-section must stay round, so the larger of the two sideways scales counts for both.
    float across = std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
    s.radius = std::max(0.0f, radius) * across;
    float h = std::max(0.0f, height) * sc[axis];
    // halfHeight covers only the straight part. A capsule no taller than its own width gets 0 and
    // becomes a sphere of that radius.
    s.halfHeight = std::max(0.0f, h * 0.5f - s.radius);
    s.axis = axis;
    return s;
}

WorldShape BoxCollider::shapeAt(const WorldPose& pose) const {
    WorldShape s = placed(pose, center_);
    s.kind = ShapeKind::Box;
    s.halfExtents = mul(absv(size_), absv(pose.scale)) * 0.5f;
    return s;
}

// The settings hold the raw local values, without pose or scale; slots a shape has no use for are
// 0.
ShapeSettings BoxCollider::settings() const {
    return {isTrigger_, center_, size_, 0};
}

WorldShape SphereCollider::shapeAt(const WorldPose& pose) const {
    WorldShape s = placed(pose, center_);
    s.kind = ShapeKind::Sphere;
    Vec3 sc = absv(pose.scale);
    // A sphere can't become an ellipsoid, so under uneven scale it grows with the largest axis.
    s.radius = std::fabs(radius_) * std::max({sc.x, sc.y, sc.z});
    return s;
}

ShapeSettings SphereCollider::settings() const {
    return {isTrigger_, center_, {radius_, 0, 0}, 0};
}

WorldShape CapsuleCollider::shapeAt(const WorldPose& pose) const {
    return capsuleShape(pose, center_, radius_, height_, direction_);
}

ShapeSettings CapsuleCollider::settings() const {
    return {isTrigger_, center_, {radius_, height_, 0}, direction_};
}

// ---- triangles ---------------------------------------------------------------------------

static void addBox(const WorldShape& s, std::vector<Vec3>& v, std::vector<int>& idx) {
    // The lists may already hold other shapes, so indices count from the vertices present before
    // this one.
    int base = static_cast<int>(v.size());
    Vec3 h = s.halfExtents;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of `i` pick the +x, +y and +z sides: corner 5 is (+x, -y, +z). The face
        // table relies on this numbering.
        Vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        v.push_back(s.center + s.rotation * local);
    }
    // Each face wound so that (b - a) x (c - a) points out of the box.
    static const int faces[6][4] = {
        {0, 4, 6, 2},  // -x
        {1, 3, 7, 5},  // +x
        {0, 1, 5, 4},  // -y
        {2, 6, 7, 3},  // +y
        {0, 2, 3, 1},  // -z
        {4, 5, 7, 6},  // +z
    };
    for (const auto& f : faces) {
        idx.insert(idx.end(), {base + f[0], base + f[1], base + f[2]});
        idx.insert(idx.end(), {base + f[0], base + f[2], base + f[3]});
    }
}

// A capsule (or, with halfHeight 0, a sphere) as rings of a UV sphere split at the equator.
static void addRounded(const WorldShape& s, std::vector<Vec3>& v, std::vector<int>& idx) {
    constexpr int kSeg = 12, kRings = 6;  // rings per hemisphere
    int base = static_cast<int>(v.size());
    int axis = s.kind == ShapeKind::Capsule ? s.axis : 1;
    // The two ring axes follow `axis` in cyclic order (y, then z, then x), which keeps the
    // handedness, so one winding points outwards for every direction.
    auto local = [&](float along, float ax, float bx) {
        Vec3 p;
        p[axis] = along;
        p[(axis + 1) % 3] = ax;
        p[(axis + 2) % 3] = bx;
        return p;
    };
    // Rows from the bottom pole to the top pole; the equator row appears twice (both halves).
    std::vector<std::pair<float, float>> rows;  // (along, ring radius)
    for (int r = 0; r <= kRings; ++r) {
        float a = -kPi / 2 + (kPi / 2) * r / kRings;
        // The lower half is shifted down by halfHeight and the upper half up, so the band between
        // the two equator rows forms the straight side. On a sphere that band has no area.
        rows.push_back({-s.halfHeight + s.radius * std::sin(a), s.radius * std::cos(a)});
    }
    for (int r = 0; r <= kRings; ++r) {
        float a = (kPi / 2) * r / kRings;
        rows.push_back({s.halfHeight + s.radius * std::sin(a), s.radius * std::cos(a)});
    }
    for (const auto& [along, rr] : rows)
        for (int k = 0; k < kSeg; ++k) {
            float t = 2 * kPi * k / kSeg;
            v.push_back(s.center + s.rotation * local(along, rr * std::cos(t), rr * std::sin(t)));
        }
    int nRows = static_cast<int>(rows.size());
    for (int r = 0; r + 1 < nRows; ++r)
        for (int k = 0; k < kSeg; ++k) {
            // The last segment wraps to the first: with 12 segments, k = 11 joins 0.
            int a = base + r * kSeg + k, b = base + r * kSeg + (k + 1) % kSeg;
            int c = a + kSeg, d = b + kSeg;
            idx.insert(idx.end(), {a, b, c});
            idx.insert(idx.end(), {b, d, c});
        }
}

// Appends without clearing, so several colliders can share one mesh. Anything that isn't a box is
// drawn as rounded.
void Collider::appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    WorldShape s = worldShape();
    if (s.kind == ShapeKind::Box)
        addBox(s, vertices, indices);
    else
        addRounded(s, vertices, indices);
}

// ---- ownership ---------------------------------------------------------------------------

Rigidbody* Collider::attachedRigidbody() const {
    // The search starts at the collider's own object and the nearest active body wins; a disabled
    // one is passed over and the climb goes on to the parents.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (Rigidbody* rb : o->getComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

// A hit on a child part of a body is reported as the body's object, not the part's.
GameObject& Collider::hitObject() const {
    Rigidbody* rb = attachedRigidbody();
    return rb ? rb->gameObject() : gameObject();
}

void Collider::setTrigger(bool on) {
    set(isTrigger_, on);
}

void Collider::setCenter(Vec3 c) {
    set(center_, c);
}

void Collider::shapeChanged() {
    // Without a slot there is nothing to bring up to date.
    if (!slot_) return;
    if (auto* pw = world().get<PhysicsWorld>()) pw->impl().lookAtEveryCollider();
}

void Collider::onEnable() {
    if (auto* pw = world().get<PhysicsWorld>()) pw->addCollider(*this);
}

void Collider::onDisable() {
    if (auto* pw = world().get<PhysicsWorld>()) pw->removeCollider(*this);
}

void Collider::describe(TypeBuilder<Collider>& t) {
    t.field("isTrigger", &Collider::isTrigger_).field("center", &Collider::center_);
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    t.field("size", &BoxCollider::size_);
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    t.field("radius", &SphereCollider::radius_);
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    t.field("radius", &CapsuleCollider::radius_)
        .field("height", &CapsuleCollider::height_)
        .field("direction", &CapsuleCollider::direction_);
}

}  // namespace engine
