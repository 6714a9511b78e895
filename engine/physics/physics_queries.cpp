// Queries: ray casts, sphere overlaps, and the sweeps and contact tests the walking
// character is built on.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_ray.h"

namespace engine {

using namespace physics_detail;

namespace {

// Bullet hands a hit's normal over in the hit object's frame unless it says otherwise.
btVector3 worldNormal(const btCollisionObject* o, const btVector3& n, bool inWorld) {
    // Only the rotation part is applied, since a normal is a direction and must not pick up the
    // object's position.
    return inWorld ? n : o->getWorldTransform().getBasis() * n;
}

// A simulated compound is turned away here, having no single collider to report; its colliders
// answer through their proxies instead. The layer is a bit number: layer 3 passes when bit 3 of
// the mask is set.
bool acceptForQuery(const Entry* e, LayerMask layers, bool triggers) {
    if (!e || !e->collider || !isQueryKind(e->kind)) return false;
    if (!triggers && isTriggerKind(e->kind)) return false;
    return (layers >> e->layer) & 1u;
}

// An explicit choice by the caller wins over the world's setting, which counts only for UseGlobal.
bool triggersWanted(QueryTriggers q, bool global) {
    return q == QueryTriggers::UseGlobal ? global : q == QueryTriggers::Collide;
}

}  // namespace

// Shared by both ray casts: the broad phase offers candidates, the filter picks among them, and
// each hit is then turned from an entry into the collider, body and object that game code knows.
static std::vector<RaycastHit> castRay(PhysicsWorld& pw, Impl& impl, Vec3 origin, Vec3 direction,
                                       float maxDistance, LayerMask layers, QueryTriggers triggers,
                                       bool all) {
    std::vector<RaycastHit> out;
    Vec3 dir = normalize(direction);
    // A direction without length gives no hits. The negated comparison also turns away a distance
    // that is not a number, which a plain test for below zero would let through.
    if (dir == Vec3{} || !(maxDistance >= 0)) return out;
    float len = std::min(maxDistance, kMaxRayDistance);
    bool withTriggers = triggersWanted(triggers, pw.queriesHitTriggers);
    auto accept = [&](const Entry& e) { return acceptForQuery(&e, layers, withTriggers); };
    // A little more length lets a hit at the maximum distance itself count.
    ShapeRay cb(origin, dir, len + 1e-4f, all, accept);
    cb.cast(*impl.broadphase);
    // In nearest mode the one answer is copied into the list, so the loop below serves both modes.
    if (!all && cb.first()) cb.hits.assign(1, *cb.first());
    for (const auto& h : cb.hits) {
        float d = h.distance;
        RaycastHit hit;
        hit.collider = h.entry->collider->collider;
        hit.rigidbody = hit.collider->attachedRigidbody();
        hit.object = hit.rigidbody ? &hit.rigidbody->gameObject() : &hit.collider->gameObject();
        // Takes back the extra length: with a maximum of 10, a hit found at 10.00005 is reported
        // at 10, and its point is worked out from that.
        hit.distance = std::min(d, len);
        hit.point = origin + dir * hit.distance;
        hit.normal = h.normal;
        out.push_back(hit);
    }
    return out;
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                LayerMask layers, QueryTriggers triggers) {
    syncForQuery();
    auto hits = castRay(*this, *impl_, origin, direction, maxDistance, layers, triggers, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 LayerMask layers, QueryTriggers triggers) {
    syncForQuery();
    return castRay(*this, *impl_, origin, direction, maxDistance, layers, triggers, true);
}

// Does not sync, so it sees the static solids as they were last placed. The columns are sorted
// again only when the static count has moved on since the last sort; the starting values differ,
// so the first call always sorts.
std::optional<Vec3> PhysicsWorld::staticFloorBelow(Vec3 p, float above, float below) const {
    Impl& impl = *impl_;
    if (impl.columnsEpoch != impl.staticEpoch) {
        std::vector<const WorldShape*> shapes;
        for (const auto& s : impl.colliders)
            if (s->inWorld && s->entry.kind == Kind::StaticSolid) shapes.push_back(&s->built);
        impl.columns.rebuild(shapes);
        impl.columnsEpoch = impl.staticEpoch;
    }
    Vec3 from = p + Vec3::up() * above;
    // With p at height 2, above 0.5 and below 1, the ray starts at 2.5 and reaches down to 1; a
    // floor met after 0.5 gives height 2.
    auto d = impl.columns.down(from, above + below);
    if (!d) return std::nullopt;
    return from - Vec3::up() * *d;
}

namespace {

// Contacts of one probe object, filtered like a query.
struct ContactCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    LayerMask layers = kAllLayers;
    bool triggers = true;
    const Component* ignoreBody = nullptr;
    struct Contact {
        const Entry* entry;
        btVector3 normalOnProbe;  // points away from the other shape
        float depth;              // positive when overlapping
    };
    std::vector<Contact> contacts;

    explicit ContactCollector(const btCollisionObject* p) : probe(p) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == probe) return false;
        const Entry* e = entryOf(o);
        if (!acceptForQuery(e, layers, triggers)) return false;
        // Solids of no body hold null here, so without the first test a query that ignores nobody
        // would skip all of them.
        if (ignoreBody && e->body == ignoreBody) return false;
        return true;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet can also report points that are close but still apart; those are dropped, while
        // an exact touch is kept with depth 0.
        if (cp.getDistance() > 0) return 0;
        // The probe may come as either of the two objects, so the normal is turned round when it
        // is the second, to point out of the other shape in both cases.
        bool probeIsA = w0->getCollisionObject() == probe;
        const btCollisionObject* other =
            probeIsA ? w1->getCollisionObject() : w0->getCollisionObject();
        // m_normalWorldOnB points from B towards A.
        btVector3 n = probeIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        contacts.push_back({entryOf(other), n, -static_cast<float>(cp.getDistance())});
        return 0;
    }
};

}  // namespace

// The probe lives on the stack and never enters the world; the contact test only borrows it. A
// zero or negative radius becomes a tiny sphere, which makes the call a point test.
std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, LayerMask layers,
                                                   QueryTriggers triggers) {
    syncForQuery();
    btSphereShape shape(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(toBt(center, Quat::identity()));
    ContactCollector cb(&probe);
    cb.layers = layers;
    cb.triggers = triggersWanted(triggers, queriesHitTriggers);
    impl_->dynamics->contactTest(&probe, cb);
    std::vector<Collider*> out;
    for (const auto& c : cb.contacts) {
        Collider* col = c.entry->collider->collider;
        // One collider can give several contact points but is listed once, in the order first met.
        if (std::find(out.begin(), out.end(), col) == out.end()) out.push_back(col);
    }
    return out;
}

namespace physics_detail {

// Only moves the shape, without turning it, and does not sync first, so it meets the colliders as
// last placed.
SweepHit Impl::sweep(const btConvexShape& shape, Vec3 from, Vec3 to, Quat rotation,
                     const Component* ignoreBody) const {
    struct Callback : btCollisionWorld::ClosestConvexResultCallback {
        const Component* ignore;
        btVector3 motion;
        Callback(const btVector3& a, const btVector3& b, const Component* ig)
            : ClosestConvexResultCallback(a, b), ignore(ig), motion(b - a) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const Entry* e = entryOf(proxy);
            if (!e || !e->collider || !isQuerySolidKind(e->kind)) return false;
            return !(ignore && e->body == ignore);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                                 bool normalInWorldSpace) override {
            // Falling straight down, a floor's upward normal gives a negative product and counts;
            // a wall's sideways normal gives 0 and is passed over. Returning the closest fraction
            // so far leaves the search range as it was, so a surface further on can still be
            // found.
            btVector3 n =
                worldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
            // Surfaces we are moving away from (or along) don't stop us.
            if (n.dot(motion) >= -1e-6f) return m_closestHitFraction;
            return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    };
    btTransform a = toBt(from, rotation), b = toBt(to, rotation);
    Callback cb(a.getOrigin(), b.getOrigin(), ignoreBody);
    dynamics->convexSweepTest(&shape, a, b, cb, 0.0f);
    SweepHit hit;
    // A miss returns the defaults, whose fraction of 1 lets the mover go the whole way. On a hit,
    // a fraction of 0.25 over 4 units means it meets the surface after 1.
    if (!cb.hasHit()) return hit;
    hit.hit = true;
    hit.fraction = cb.m_closestHitFraction;
    hit.normal = normalize(fromBt(cb.m_hitNormalWorld));
    const Entry* e = entryOf(cb.m_hitCollisionObject);
    hit.collider = e && e->collider ? e->collider->collider : nullptr;
    return hit;
}

std::vector<Penetration> Impl::penetrations(const btCollisionObject& probe,
                                            const Component* ignoreBody) const {
    ContactCollector cb(&probe);
    cb.triggers = false;  // so only solids: static, kinematic, dynamic bodies' proxies
    cb.ignoreBody = ignoreBody;
    // Bullet's call takes a pointer that is not const, hence the cast.
    dynamics->contactTest(const_cast<btCollisionObject*>(&probe), cb);
    std::vector<Penetration> out;
    // Every contact point is kept, so one solid may appear several times, each with its own way
    // out and depth.
    for (const auto& c : cb.contacts)
        out.push_back({normalize(fromBt(c.normalOnProbe)), c.depth});
    return out;
}

}  // namespace physics_detail

}  // namespace engine
