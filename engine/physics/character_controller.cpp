// Sweep-and-slide on Bullet's convex sweeps: out of any overlap, up a step, along the walls,
// then down onto the ground.
#include "engine/physics/character_controller.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"

namespace engine {

using namespace physics_detail;

WorldShape CharacterController::shapeAt(const WorldPose& pose) const {
    WorldShape s = capsuleShape(pose, center_, radius, height, 1);
    s.rotation = Quat::identity();  // always upright
    return s;
}

ShapeSettings CharacterController::settings() const {
    return {isTrigger_, center_, {radius, height, 0}, 1};
}

namespace {

constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-5f;

class Mover {
  public:
    Mover(const Impl& impl, const CharacterController& cc, const WorldShape& ws)
        : impl_(impl), self_(&cc), shape_(ws.radius, 2 * ws.halfHeight) {
        probe_.setCollisionShape(&shape_);
        skin_ = std::max(cc.skinWidth, 0.001f);
    }

    // Pushes `pos` out of every solid it overlaps.
    Vec3 depenetrate(Vec3 pos) {
        for (int i = 0; i < 4; ++i) {
            probe_.setWorldTransform(toBt(pos, Quat::identity()));
            auto pen = impl_.penetrations(probe_, self_);
            if (pen.empty()) break;
            // The deepest first; one push per pass, so opposite walls don't fight.
            auto deepest = std::max_element(pen.begin(), pen.end(),
                                            [](auto& a, auto& b) { return a.depth < b.depth; });
            pos += deepest->normal * (deepest->depth + 0.5f * skin_);
        }
        return pos;
    }

    // Moves along `delta` until something is met, keeping the skin gap. Returns the hit.
    SweepHit travel(Vec3& pos, Vec3 delta) {
        float len = length(delta);
        SweepHit h;
        if (len < kTiny) return h;
        h = impl_.sweep(shape_, pos, pos + delta, Quat::identity(), self_);
        if (!h.hit) {
            pos += delta;
            return h;
        }
        pos += delta * (std::max(0.0f, h.fraction * len - skin_) / len);
        return h;
    }

    // Looks `reach` below (plus the skin) for ground; returns the distance to keep the gap.
    SweepHit probeDown(Vec3 pos, float reach, float& clearance) {
        float len = reach + 2 * skin_;
        SweepHit h = impl_.sweep(shape_, pos, pos - Vec3::up() * len, Quat::identity(), self_);
        clearance = h.hit ? h.fraction * len - skin_ : len;
        return h;
    }

    float skin() const { return skin_; }

  private:
    const Impl& impl_;
    const Component* self_;
    btCapsuleShape shape_;
    btCollisionObject probe_;
    float skin_;
};

}  // namespace

uint32_t CharacterController::move(Vec3 motion) {
    flags_ = kCollidedNone;
    PhysicsWorld* pw = physicsOf(*this);
    if (!pw || !slot_ || !isActiveAndEnabled()) return flags_;
    pw->syncForQuery();
    Impl& impl = pw->impl();
    WorldShape ws = worldShape();
    const World& w = world();
    Standing& st = standing_;
    if (st.known && impl.standing == this && st.motion == motion && st.shape == ws &&
        st.skin == skinWidth && st.slope == slopeLimit && st.step == stepOffset &&
        st.bodies == impl.bodiesVersion && st.hierarchy == w.hierarchyVersion()) {
        flags_ = st.flags;
        grounded_ = st.grounded;
        velocity_ = Vec3{};
        return flags_;
    }
    st.known = false;
    Mover m(impl, *this, ws);
    const float minWalkY = std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * kDegToRad);

    Vec3 start = ws.center;
    Vec3 from = m.depenetrate(start);
    Vec3 horizontal{motion.x, 0, motion.z};
    float vertical = motion.y;
    // Standing still: no sideways move, nothing to be pushed out of, and (below) nowhere to go.
    bool still = length(horizontal) <= kTiny && vertical <= 0 && from == start;

    // One try at the whole move. With a lift, the sideways sweep passes over anything up to
    // a step high; if that doesn't end on walkable ground the move is tried again without.
    struct Outcome {
        Vec3 pos;
        uint32_t flags = 0;
        bool grounded = false;
        float lifted = 0;
    };
    auto attempt = [&](bool lift) {
        Outcome o;
        Vec3 pos = from;
        if (lift && length(horizontal) > kTiny && stepOffset > 0 && vertical <= 0) {
            m.travel(pos, Vec3::up() * stepOffset);
            o.lifted = pos.y - from.y;
        }
        Vec3 remaining = horizontal;
        for (int i = 0; i < kSlideIterations && length(remaining) > kTiny; ++i) {
            float len = length(remaining);
            Vec3 before = pos;
            SweepHit h = m.travel(pos, remaining);
            if (!h.hit) break;
            o.flags |= kCollidedSides;
            Vec3 n = h.normal;
            if (n.y < minWalkY) {
                // Too steep to walk up: slide along it as if it were an upright wall.
                n.y = 0;
                n = normalize(n);
                if (length(n) < 0.5f) break;
            }
            Vec3 left = remaining * (1.0f - length(pos - before) / len);
            remaining = left - n * dot(left, n);
        }
        if (vertical > 0 && m.travel(pos, Vec3::up() * vertical).hit) o.flags |= kCollidedAbove;

        // Down by the lift and the fall, looking a little further for ground to stand on.
        float down = o.lifted + std::max(0.0f, -vertical);
        float clearance = 0;
        SweepHit g = m.probeDown(pos, down, clearance);
        float drop = std::min(down, std::max(0.0f, clearance));
        pos -= Vec3::up() * drop;
        if (g.hit && clearance <= down + m.skin()) {
            o.flags |= kCollidedBelow;
            if (g.normal.y >= minWalkY) {
                o.grounded = true;
            } else if (down - drop > kTiny) {
                // On a steep face or an edge: the rest of the fall slides off it.
                Vec3 rest = -Vec3::up() * (down - drop);
                m.travel(pos, rest - g.normal * dot(rest, g.normal));
            }
        }
        o.pos = pos;
        return o;
    };
    Outcome out = attempt(true);
    if (out.lifted > 0 && !out.grounded) out = attempt(false);
    Vec3 pos = out.pos;
    flags_ = out.flags;
    grounded_ = out.grounded;

    Vec3 delta = pos - start;
    if (still && delta == Vec3{}) {
        // What the queries above reached: the capsule and its probe down, with room for
        // Bullet's margins.
        const float margin = 0.1f, down = std::max(0.0f, -vertical) + 2 * m.skin();
        Vec3 half{ws.radius, ws.halfHeight + ws.radius, ws.radius};
        Vec3 room{margin, margin, margin};
        st = {true,
              motion,
              ws,
              skinWidth,
              slopeLimit,
              stepOffset,
              impl.bodiesVersion,
              w.hierarchyVersion(),
              out.flags,
              out.grounded};
        impl.watchStanding(*this, start - half - room - Vec3::up() * down, start + half + room);
    }
    if (length(delta) > 0) {
        transform().setPosition(transform().position() + delta);
        WorldShape now = worldShape();
        if (sameDimensions(now, slot_->built)) impl.placeCollider(*slot_, now);
    }
    float dt = world().time().deltaTime();
    velocity_ = dt > 0 ? delta / dt : Vec3{};
    return flags_;
}

uint32_t CharacterController::simpleMove(Vec3 velocity, float dt) {
    if (!slot_ || !isActiveAndEnabled() || dt <= 0) return kCollidedNone;
    constexpr float kTerminalSpeed = 50.0f;
    if (grounded_) fallSpeed_ = 0;
    fallSpeed_ = std::max(fallSpeed_ - gravity * dt, -kTerminalSpeed);
    uint32_t f = move({velocity.x * dt, fallSpeed_ * dt, velocity.z * dt});
    if (grounded_ || (f & kCollidedAbove)) fallSpeed_ = 0;
    return f;
}

void CharacterController::describe(TypeBuilder<CharacterController>& t) {
    t.field("radius", &CharacterController::radius)
        .field("height", &CharacterController::height)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("skinWidth", &CharacterController::skinWidth)
        .field("gravity", &CharacterController::gravity);
}

}  // namespace engine
