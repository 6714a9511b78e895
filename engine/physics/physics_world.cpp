/*
 * Mirrors the game's colliders and rigid bodies into Bullet and drives each fixed step. Adding a
 * component gives it a heap slot that it points back to; removing it undoes those links and drops
 * the slot last. A step brings Bullet up to date, lets vehicles act on both sides of the
 * simulation, writes the bodies back and then delivers trigger reports. Registration and stepping
 * set dirty_, which makes the next query sync again.
 */
#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/dynamics_world.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/vehicle_controller.h"

namespace engine {

namespace physics_detail {

// Decides which Bullet objects pair at all: simulation contacts only where a dynamic body
// takes part, trigger pairs only where something moves; never within one body, never
// across layers that are set to ignore each other.
class PairFilter : public btOverlapFilterCallback {
  public:
    explicit PairFilter(const PhysicsWorld& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Entry* a = entryOf(p0);
        const Entry* b = entryOf(p1);
        if (!a || !b) return false;
        return wanted(*a, *b);
    }

  private:
    // A dynamic body without member colliders has nothing solid of its own: addBody starts it on a
    // placeholder sphere, which would otherwise collide.
    bool simulated(const Entry& e) const {
        return e.kind != Kind::DynamicBody || !e.bodySlot->members.empty();
    }
    bool wanted(const Entry& a, const Entry& b) const {
        // The null test matters: two colliders without a body both hold null and must not pass for
        // parts of one body.
        if (a.body && a.body == b.body) return false;
        if (!world_.layersCollide(a.layer, b.layer)) return false;
        if (isTriggerKind(a.kind) || isTriggerKind(b.kind)) {
            if (a.kind == Kind::DynamicBody || b.kind == Kind::DynamicBody) return false;
            return isMovingKind(a.kind) || isMovingKind(b.kind);
        }
        if (a.kind == Kind::DynamicBody)
            return simulated(a) && isSimulatedSolidKind(b.kind) && simulated(b);
        if (b.kind == Kind::DynamicBody)
            return simulated(b) && isSimulatedSolidKind(a.kind) && simulated(a);
        // Neither side is a trigger or a dynamic body here, so a contact would have nothing to
        // push.
        return false;
    }
    const PhysicsWorld& world_;
};

// Trigger pairs need no contact points, only whether the shapes overlap, which
// overlappingPairs() answers exactly for our shapes at a fraction of the general narrow
// phase's cost; every other pair goes through Bullet as usual.
static void skipTriggerPairs(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info) {
    const Entry* a = entryOf(pair.m_pProxy0);
    const Entry* b = entryOf(pair.m_pProxy1);
    if (a && b && (isTriggerKind(a->kind) || isTriggerKind(b->kind))) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

Impl::Impl(PhysicsWorld& o) : owner(o) {
    // Bullet's default pools hold 4096 contacts ahead (over 3 MB, all of it touched); a town
    // has a few hundred pairs at most, and past the pool Bullet allocates as it needs.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 512;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    // Bullet keeps plain pointers to these parts, so each is built before what uses it and has to
    // outlive dynamics.
    config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    dispatcher->setNearCallback(skipTriggerPairs);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                               config.get());
    filter = std::make_unique<PairFilter>(owner);
    // The pair cache asks the filter when a pair forms, so it goes in before the first object; a
    // later rule change needs refilterAll().
    dynamics->getPairCache()->setOverlapFilterCallback(filter.get());
    // We update the bounds of what we move ourselves; Bullet does its moving bodies.
    dynamics->setForceUpdateAllAabbs(false);
}

// Components may outlive this object, so each loses its slot_ here; a later removeCollider or
// removeBody then returns at its first check.
Impl::~Impl() {
    for (auto& s : colliders) {
        leaveCompound(*s);
        removeFromWorld(*s);
        if (s->watching) s->collider->transform().unwatch();
        s->collider->slot_ = nullptr;
    }
    for (auto& b : bodies) {
        removeBodyFromWorld(*b);
        b->rb->slot_ = nullptr;
    }
}

}  // namespace physics_detail

using namespace physics_detail;

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>(*this)) {
    for (uint32_t& row : layerCollides_)
        row = 0xFFFFFFFFu;
    // Looked up before the scene is walked, because addCollider compares against characterType.
    impl_->rigidbodyType = world.registry().find(typeid(Rigidbody));
    impl_->characterType = world.registry().find(typeid(CharacterController));
    impl_->colliderType = world.registry().find(typeid(Collider));
    impl_->dynamics->setGravity(toBt(gravity_));
    // Installed after a scene is up: take what is already there.
    world.forEachObject(
        [&](GameObject& o) {
            for (const auto& c : o.components()) {
                if (!c->isActiveAndEnabled()) continue;
                if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) addBody(*rb);
                if (auto* col = dynamic_cast<Collider*>(c.get())) addCollider(*col);
            }
        },
        false);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(Vec3 g) {
    gravity_ = g;
    impl_->dynamics->setGravity(toBt(g));
    for (auto& b : impl_->bodies)
        if (b->useGravity) b->body->setGravity(toBt(g));
}

// Sets both halves of a symmetric table, so layersCollide answers alike in either order. Ignoring
// layers 2 and 5 clears bit 5 of row 2 (0xFFFFFFDF) and bit 2 of row 5. Numbers outside 0 to 31
// change nothing, and layersCollide lets them collide.
void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto set = [&](int r, int c) {
        if (ignore)
            layerCollides_[r] &= ~(1u << c);
        else
            layerCollides_[r] |= (1u << c);
    };
    set(a, b);
    set(b, a);
    impl_->refilterAll();
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (layerCollides_[a] >> b) & 1u;
}

LayerMask PhysicsWorld::layerMask(std::initializer_list<std::string_view> names) const {
    LayerMask m = 0;
    for (std::string_view n : names) {
        int i = world_.project().layer(n);
        if (i < 0)
            world_.log().error("Unknown physics layer '" + std::string(n) + "'");
        else
            m |= 1u << i;
    }
    return m;
}

size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size();
}

size_t PhysicsWorld::triggerPairCount() const {
    return impl_->pairs.size();
}

// ---- registration --------------------------------------------------------------------------

// Slots leave their list by swapping with the last, so that switching many colliders off (a
// scene unloading) stays linear; each slot knows its place.
template <class Slot>
static void eraseSlot(std::vector<std::unique_ptr<Slot>>& list, size_t i) {
    std::swap(list[i], list.back());
    // Erasing place 1 of five moves the slot at 4 into 1, and its index must follow. When i is
    // already the last place this writes to the dying slot, so it has to come before the pop.
    list[i]->index = i;
    list.pop_back();
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.slot_) return;
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &c;
    slot->owner = &c.gameObject();
    slot->serial = impl_->nextSerial++;
    slot->index = impl_->colliders.size();
    c.slot_ = slot.get();
    impl_->colliders.push_back(std::move(slot));
    impl_->lookAtEveryCollider();
    // A character counts as a moving body, so its coming and going steps the version just as
    // addBody and removeBody do.
    if (&c.type() == impl_->characterType) ++impl_->bodiesVersion;
    impl_->syncCollider(*c.slot_);
    dirty_ = true;
}

// The slot must live until eraseSlot destroys it, so everything that reads s comes first.
// Forgetting the pairs ends contacts without an exit report, and standing is cleared so that it
// can't dangle.
void PhysicsWorld::removeCollider(Collider& c) {
    ColliderSlot* s = c.slot_;
    if (!s) return;
    impl_->forgetPairsOf(s->serial);
    impl_->leaveCompound(*s);
    impl_->removeFromWorld(*s);
    if (impl_->standing == &c) impl_->standing = nullptr;
    c.slot_ = nullptr;
    if (s->watching) c.transform().unwatch();
    impl_->lookAtEveryCollider();
    eraseSlot(impl_->colliders, s->index);
    if (&c.type() == impl_->characterType) ++impl_->bodiesVersion;
    dirty_ = true;
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.slot_) return;
    auto slot = std::make_unique<BodySlot>();
    slot->rb = &rb;
    slot->index = impl_->bodies.size();
    slot->entry.kind = Kind::DynamicBody;
    slot->entry.body = &rb;
    slot->entry.bodySlot = slot.get();
    slot->compound = std::make_unique<btCompoundShape>();
    slot->placeholder = std::make_unique<btSphereShape>(0.05f);
    // Bullet takes a mass of 0 to mean a static body, hence the floor of 0.001. There is no motion
    // state; writeBackBodies() carries results to the objects instead.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass, 1e-3f), nullptr,
                                                  slot->placeholder.get());
    info.m_friction = 0.6f;
    slot->body = std::make_unique<btRigidBody>(info);
    // The entry sits inside the heap slot, so this address stays good when the bodies list grows
    // or swaps.
    slot->body->setUserPointer(&slot->entry);
    slot->body->setSleepingThresholds(0.05f, 0.05f);
    rb.slot_ = slot.get();
    impl_->bodies.push_back(std::move(slot));
    ++impl_->bodiesVersion;
    impl_->enterWorld(*rb.slot_);
    dirty_ = true;
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    BodySlot* b = rb.slot_;
    if (!b) return;
    // Vehicles let go while the body still exists.
    for (VehicleController* v : vehicles_)
        if (v->usesBody(*b)) v->detachFromPhysics();
    // Loops over a copy so that leaveCompound may change b->members meanwhile. The colliders
    // themselves stay registered.
    for (ColliderSlot* m : std::vector<ColliderSlot*>(b->members))
        impl_->leaveCompound(*m);
    impl_->removeBodyFromWorld(*b);
    rb.slot_ = nullptr;
    eraseSlot(impl_->bodies, b->index);
    ++impl_->bodiesVersion;
    dirty_ = true;
}

void PhysicsWorld::addVehicle(VehicleController& v) {
    if (std::find(vehicles_.begin(), vehicles_.end(), &v) == vehicles_.end())
        vehicles_.push_back(&v);
}

void PhysicsWorld::removeVehicle(VehicleController& v) {
    v.detachFromPhysics();
    std::erase(vehicles_, &v);
}

// ---- the step ------------------------------------------------------------------------------

void PhysicsWorld::syncTransforms() {
    impl_->sync();
    syncedFrame_ = world_.time().frameCount();
    dirty_ = false;
}

void PhysicsWorld::syncForQuery() {
    // The first query in frame 120 syncs and a second one there doesn't, unless a step or a
    // registration has set dirty_ in between.
    if (dirty_ || syncedFrame_ != world_.time().frameCount()) syncTransforms();
}

void PhysicsWorld::fixedStep(float dt) {
    impl_->sync();
    for (VehicleController* v : vehicles_)
        v->physicsStep(dt);
    // With 0 substeps Bullet advances by exactly dt, with no time accumulator or interpolation of
    // its own; the caller already supplies fixed steps.
    impl_->dynamics->stepSimulation(dt, 0);
    for (VehicleController* v : vehicles_)
        v->physicsStepped(dt);
    impl_->writeBackBodies();
    // Set before the reports go out, so that a ray cast from a trigger handler syncs to the
    // bodies' new places.
    dirty_ = true;
    deliverTriggerReports();
}

std::optional<RaycastHit> raycast(World& world, Vec3 origin, Vec3 direction, float maxDistance,
                                  LayerMask layers, QueryTriggers triggers) {
    PhysicsWorld* pw = world.get<PhysicsWorld>();
    if (!pw) return std::nullopt;
    return pw->raycast(origin, direction, maxDistance, layers, triggers);
}

}  // namespace engine
