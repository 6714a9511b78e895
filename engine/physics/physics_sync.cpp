// Placement: puts every Bullet object where its component's object is, rebuilds what changed
// (shape, trigger flag, layer, owning body), and writes dynamic bodies back after a step.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_internal.h"

namespace engine::physics_detail {

ColliderSlot::~ColliderSlot() = default;
BodySlot::~BodySlot() = default;

const Component* Impl::findBody(const GameObject& o, Rigidbody** rb) const {
    *rb = nullptr;
    for (const GameObject* g = &o; g; g = g->parent())
        for (const auto& c : g->components()) {
            const TypeInfo* t = &c->type();
            if (t != rigidbodyType && t != characterType) continue;
            if (!c->isActiveAndEnabled()) continue;
            if (t == rigidbodyType) *rb = static_cast<Rigidbody*>(c.get());
            return c.get();
        }
    return nullptr;
}

static Kind kindFor(bool trigger, const Component* body, const BodySlot* rb) {
    if (trigger) return body ? Kind::TriggerMoving : Kind::TriggerStatic;
    if (!body) return Kind::StaticSolid;
    if (rb && !rb->rb->isKinematic && rb->inWorld) return Kind::DynamicProxy;
    return Kind::KinematicSolid;
}

void Impl::watchStanding(CharacterController& cc, Vec3 lo, Vec3 hi) {
    if (standing && standing != &cc) standing->standing_.known = false;
    standing = &cc;
    standingLo = lo;
    standingHi = hi;
}

void Impl::solidChanged(const ColliderSlot& s) {
    if (!standing || !isQuerySolidKind(s.entry.kind) || s.entry.body == standing) return;
    const btBroadphaseProxy* p = s.object ? s.object->getBroadphaseHandle() : nullptr;
    if (!p) return;
    if (!TestAabbAgainstAabb2(p->m_aabbMin, p->m_aabbMax, toBt(standingLo), toBt(standingHi)))
        return;
    standing->standing_.known = false;
    standing = nullptr;
}

void Impl::addToWorld(ColliderSlot& s) {
    if (auto* rb = btRigidBody::upcast(s.object.get()))
        dynamics->addRigidBody(rb);
    else
        dynamics->addCollisionObject(s.object.get());
    s.inWorld = true;
    solidChanged(s);
}

void Impl::removeFromWorld(ColliderSlot& s) {
    if (!s.inWorld) return;
    solidChanged(s);
    ++staticEpoch;
    if (auto* rb = btRigidBody::upcast(s.object.get()))
        dynamics->removeRigidBody(rb);
    else
        dynamics->removeCollisionObject(s.object.get());
    s.inWorld = false;
}

void Impl::leaveCompound(ColliderSlot& s) {
    BodySlot* b = s.compoundOwner;
    if (!b) return;
    // Bullet removes a child by moving the last one into its place; the list does the same.
    auto it = std::find(b->members.begin(), b->members.end(), &s);
    int i = static_cast<int>(it - b->members.begin());
    b->compound->removeChildShapeByIndex(i);
    *it = b->members.back();
    b->members.pop_back();
    s.compoundOwner = nullptr;
    b->massDirty = true;
}

void Impl::rebuildCollider(ColliderSlot& s, Kind kind, const Component* body, int layer,
                           const WorldShape& ws) {
    leaveCompound(s);
    removeFromWorld(s);
    ++staticEpoch;
    s.object.reset();
    s.shape = makeShape(ws);
    s.entry.kind = kind;
    s.entry.body = body;
    s.entry.layer = layer;
    s.entry.collider = &s;
    s.built = ws;
    ++s.placements;

    btTransform pose = toBt(ws.center, ws.rotation);
    bool solidBody = kind == Kind::StaticSolid || kind == Kind::KinematicSolid;
    if (solidBody) {
        // Rigid bodies of mass 0: static, or kinematic so that Bullet works out their motion
        // from our moves and pushes dynamic bodies the right way.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, s.shape.get());
        info.m_startWorldTransform = pose;
        info.m_friction = 0.6f;
        auto rb = std::make_unique<btRigidBody>(info);
        if (kind == Kind::KinematicSolid) {
            rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            rb->setActivationState(DISABLE_DEACTIVATION);
        }
        s.object = std::move(rb);
    } else {
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionShape(s.shape.get());
        s.object->setWorldTransform(pose);
        s.object->setCollisionFlags(s.object->getCollisionFlags() |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        s.object->setActivationState(DISABLE_DEACTIVATION);
    }
    s.object->setInterpolationWorldTransform(pose);
    s.object->setUserPointer(&s.entry);
    addToWorld(s);
}

void Impl::placeCollider(ColliderSlot& s, const WorldShape& ws) {
    btTransform pose = toBt(ws.center, ws.rotation);
    solidChanged(s);  // where it was
    s.object->setWorldTransform(pose);
    if (s.entry.kind != Kind::KinematicSolid) s.object->setInterpolationWorldTransform(pose);
    dynamics->updateSingleAabb(s.object.get());
    solidChanged(s);  // and where it is
    s.built.center = ws.center;
    s.built.rotation = ws.rotation;
    ++s.placements;
    if (s.entry.kind == Kind::StaticSolid) ++staticEpoch;
}

void Impl::syncCollider(ColliderSlot& s) {
    Collider& c = *s.collider;
    const GameObject& o = c.gameObject();
    if (s.bodiesVersion != bodiesVersion || s.hierarchyVersion != o.world().hierarchyVersion()) {
        s.body = findBody(o, &s.rigidbody);
        if (s.body == &c) s.rigidbody = nullptr;  // a character controller is its own body
        s.bodiesVersion = bodiesVersion;
        s.hierarchyVersion = o.world().hierarchyVersion();
    }
    const Component* body = s.body;
    Rigidbody* rb = s.rigidbody;
    // A character's movement capsule is always solid.
    bool trigger = c.isTrigger_ && body != &c;
    Kind kind = kindFor(trigger, body, rb ? rb->slot_ : nullptr);
    int layer = o.layer();
    uint64_t stamp = o.transform().hierarchyStamp();
    ShapeSettings settings = c.settings();
    bool moved = !s.object || stamp != s.poseStamp;
    if (moved) {
        s.pose = worldPoseOf(o);
        s.poseStamp = stamp;
    }
    bool rebuild =
        !s.object || kind != s.entry.kind || body != s.entry.body || layer != s.entry.layer;
    if (moved || rebuild || !(settings == s.settings)) {
        s.settings = settings;
        WorldShape ws = c.shapeAt(s.pose);
        if (rebuild || !sameDimensions(ws, s.built))
            rebuildCollider(s, kind, body, layer, ws);
        else if (!samePose(ws, s.built))
            placeCollider(s, ws);
    }
    if (kind == Kind::DynamicProxy && rb && rb->slot_)
        rb->slot_->seen.push_back(&s);
    else
        leaveCompound(s);
}

void Impl::addBodyToWorld(BodySlot& b) {
    if (b.inWorld) return;
    dynamics->addRigidBody(b.body.get());
    b.inWorld = true;
}

void Impl::placeBody(BodySlot& b, const WorldPose& pose) {
    // Bullet's body is at the centre of mass, the object's origin offset by centerOfMass.
    b.centerOfMass = b.rb->centerOfMass;
    btTransform t = toBt(pose.position, pose.rotation) *
                    btTransform(btQuaternion::getIdentity(), toBt(b.centerOfMass));
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    b.lastPose = pose;
    b.poseStamp = b.rb->gameObject().transform().hierarchyStamp();
}

void Impl::enterWorld(BodySlot& b) {
    if (b.inWorld || b.rb->isKinematic) return;
    placeBody(b, worldPoseOf(b.rb->gameObject()));
    b.entry.layer = b.rb->gameObject().layer();
    addBodyToWorld(b);
}

void Impl::removeBodyFromWorld(BodySlot& b) {
    if (!b.inWorld) return;
    dynamics->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void Impl::rebuildCompound(BodySlot& b) {
    // Drop the members that left, then add the new ones at their place relative to the body.
    // Members rarely leave: the list is copied (leaving reorders it) only when one does.
    auto left = [&](ColliderSlot* m) {
        return std::find(b.seen.begin(), b.seen.end(), m) == b.seen.end();
    };
    if (std::any_of(b.members.begin(), b.members.end(), left))
        for (ColliderSlot* m : std::vector<ColliderSlot*>(b.members))
            if (left(m)) leaveCompound(*m);
    btTransform bodyInv = b.body->getWorldTransform().inverse();
    for (ColliderSlot* s : b.seen) {
        btTransform rel = bodyInv * toBt(s->built.center, s->built.rotation);
        if (s->compoundOwner == &b) {
            int i = static_cast<int>(std::find(b.members.begin(), b.members.end(), s) -
                                     b.members.begin());
            const btTransform& cur = b.compound->getChildTransform(i);
            // Rounding moves a carried collider by millionths every step; only real moves count.
            if ((cur.getOrigin() - rel.getOrigin()).length2() > 1e-8f ||
                std::fabs(cur.getRotation().dot(rel.getRotation())) < 1 - 1e-6f)
                b.compound->updateChildTransform(i, rel, false);
            continue;
        }
        leaveCompound(*s);
        b.compound->addChildShape(rel, s->shape.get());
        b.members.push_back(s);
        s->compoundOwner = &b;
        b.massDirty = true;
    }
    b.compound->recalculateLocalAabb();
    b.seen.clear();

    bool wantCompound = !b.members.empty();
    if (wantCompound != b.usingCompound) {
        // Bullet caches per-pair work by shape: a new shape means leaving and coming back.
        bool was = b.inWorld;
        removeBodyFromWorld(b);
        b.usingCompound = wantCompound;
        b.body->setCollisionShape(wantCompound ? static_cast<btCollisionShape*>(b.compound.get())
                                               : b.placeholder.get());
        b.massDirty = true;
        if (was) addBodyToWorld(b);
    }
}

void Impl::syncBody(BodySlot& b) {
    // sync() has already taken kinematic bodies out of the world and put dynamic ones in.
    Rigidbody& rb = *b.rb;
    bool comChanged = !(rb.centerOfMass == b.centerOfMass);
    uint64_t stamp = rb.gameObject().transform().hierarchyStamp();
    if (stamp != b.poseStamp || comChanged) {
        WorldPose pose = worldPoseOf(rb.gameObject());
        b.poseStamp = stamp;
        if (pose.position != b.lastPose.position || !(pose.rotation == b.lastPose.rotation) ||
            comChanged) {
            // Placed by game code: the body goes there, keeping its velocity.
            placeBody(b, pose);
            b.body->activate(true);
        }
    }
    int layer = rb.gameObject().layer();
    if (layer != b.entry.layer) {
        // The pair filter sees a new layer only when the body comes into the world again.
        b.entry.layer = layer;
        removeBodyFromWorld(b);
        addBodyToWorld(b);
    }
    rebuildCompound(b);

    float mass = std::max(rb.mass, 1e-3f);
    if (b.massDirty || mass != b.mass) {
        btVector3 inertia(0, 0, 0);
        b.body->getCollisionShape()->calculateLocalInertia(mass, inertia);
        b.body->setMassProps(mass, inertia);
        b.body->updateInertiaTensor();
        b.mass = mass;
        b.massDirty = false;
        b.body->activate(true);
    }
    if (rb.useGravity != b.useGravity || rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
        b.useGravity = rb.useGravity;
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        b.body->setFlags(rb.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(rb.useGravity ? dynamics->getGravity() : btVector3(0, 0, 0));
        b.body->setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angularDrag, 0.0f, 1.0f));
    }
    if (rb.freezeRotation != b.freezeRotation) {
        b.freezeRotation = rb.freezeRotation;
        b.body->setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
        if (rb.freezeRotation) b.body->setAngularVelocity(btVector3(0, 0, 0));
    }
}

void Impl::sync() {
    // Bodies first, so colliders know which bodies are simulated; then colliders, which
    // tell their dynamic bodies who belongs to them; then the compounds.
    // Most bodies are kinematic (they come in as their colliders); only the others are synced
    // as bodies below. Reading each body's flag is a cache miss: fetch a few ahead.
    simulatedBodies.clear();
    const size_t n = bodies.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 4 < n) __builtin_prefetch(&bodies[i + 4]->rb->isKinematic);
        BodySlot* b = bodies[i].get();
        b->seen.clear();
        if (b->rb->isKinematic) {
            removeBodyFromWorld(*b);
        } else {
            if (!b->inWorld) enterWorld(*b);
            simulatedBodies.push_back(b);
        }
        // Its colliders change kind (kinematic solids or a simulated body's proxies).
        bool simulated = b->inWorld;
        if (simulated != b->simulatedAtSync) {
            b->simulatedAtSync = simulated;
            everyCollider = true;
        }
    }
    std::vector<Transform*> moved = owner.world().takeMoved();
    uint64_t hierarchy = owner.world().hierarchyVersion();
    if (everyCollider || syncedBodies != bodiesVersion || syncedHierarchy != hierarchy) {
        syncEveryCollider();
        everyCollider = false;
        syncedBodies = bodiesVersion;
        syncedHierarchy = hierarchy;
    } else {
        for (ColliderSlot* s : movers)
            syncCollider(*s);
        for (Transform* t : moved)
            for (const auto& c : t->gameObject().components()) {
                bool collider = colliderType ? c->type().isA(*colliderType)
                                             : dynamic_cast<Collider*>(c.get()) != nullptr;
                if (!collider) continue;
                ColliderSlot* s = static_cast<Collider*>(c.get())->slot_;
                if (s && s->watching) syncCollider(*s);
            }
    }
    for (BodySlot* b : simulatedBodies)
        syncBody(*b);
}

void Impl::syncEveryCollider() {
    movers.clear();
    // Looking at a collider costs a few cache misses (its slot, component and object live
    // apart): fetch those of the slots a little ahead meanwhile.
    const size_t n = colliders.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 8 < n) {
            const char* next = reinterpret_cast<const char*>(colliders[i + 8].get());
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
            __builtin_prefetch(next + 128);
        }
        if (i + 4 < n) {
            const ColliderSlot& ahead = *colliders[i + 4];
            __builtin_prefetch(ahead.collider);
            __builtin_prefetch(&ahead.collider->isTrigger_);
            __builtin_prefetch(ahead.owner);
            __builtin_prefetch(&ahead.owner->transform());
        }
        ColliderSlot& s = *colliders[i];
        syncCollider(s);
        bool watch = s.entry.kind != Kind::DynamicProxy && s.body != s.collider;
        if (watch != s.watching) {
            Transform& t = s.collider->transform();
            watch ? t.watch() : t.unwatch();
            s.watching = watch;
        }
        if (!watch) movers.push_back(&s);
    }
}

void Impl::writeBackBodies() {
    for (auto& b : bodies) {
        if (!b->inWorld) continue;
        const btTransform& t = b->body->getWorldTransform();
        btTransform objectPose =
            t * btTransform(btQuaternion::getIdentity(), -toBt(b->centerOfMass));
        Transform& tr = b->rb->transform();
        Vec3 p = fromBt(objectPose.getOrigin());
        Quat q = fromBt(objectPose.getRotation()).normalized();
        if (p != b->lastPose.position) tr.setPosition(p);
        if (!(q == b->lastPose.rotation)) tr.setRotation(q);
        // What the transform holds after rounding, so the next sync sees no teleport.
        b->lastPose = worldPoseOf(b->rb->gameObject());
        b->poseStamp = tr.hierarchyStamp();
    }
}

void Impl::refilterAll() {
    for (auto& s : colliders)
        if (s->inWorld) {
            removeFromWorld(*s);
            addToWorld(*s);
        }
    for (auto& b : bodies)
        if (b->inWorld) {
            removeBodyFromWorld(*b);
            addBodyToWorld(*b);
        }
}

}  // namespace engine::physics_detail
