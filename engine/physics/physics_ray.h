#pragma once
// Private to engine/physics/*.cpp (it includes Bullet): a ray through the broad phase whose
// hits are worked out exactly on our own shapes as placed at the last sync (see shape_ray.h).
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <vector>

#include "engine/physics/physics_internal.h"
#include "engine/physics/shape_ray.h"

namespace engine::physics_detail {

// `accept(entry)` says which entries count. A dynamic body's compound has no shape of ours:
// Bullet's own ray test answers for it.
template <class Accept>
struct ShapeRay : btBroadphaseRayCallback {
    Vec3 origin, dir;  // dir of unit length
    float length;
    bool all;  // every hit, nearest first; otherwise the nearest only
    Accept accept;
    struct Hit {
        const Entry* entry;
        const btCollisionObject* object;
        float distance;
        Vec3 normal;
    };
    std::vector<Hit> hits;  // with `all`; the nearest alone otherwise
    Hit nearest{};
    bool found = false;

    ShapeRay(Vec3 o, Vec3 d, float len, bool a, Accept acc)
        : origin(o), dir(d), length(len), all(a), accept(acc) {
        btVector3 ray = toBt(dir * length);
        for (int i = 0; i < 3; ++i)
            m_rayDirectionInverse[i] = ray[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / ray[i];
        m_signs[0] = m_rayDirectionInverse[0] < 0;
        m_signs[1] = m_rayDirectionInverse[1] < 0;
        m_signs[2] = m_rayDirectionInverse[2] < 0;
        m_lambda_max = 1;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Entry* e = entryOf(object);
        if (!e || !accept(*e)) return true;
        float reach = length * m_lambda_max;
        if (e->collider) {
            if (auto h = rayHitsShape(e->collider->built, origin, dir, reach))
                add({e, object, h->distance, h->normal});
        } else {
            btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to),
                                            const_cast<btCollisionObject*>(object),
                                            object->getCollisionShape(),
                                            object->getWorldTransform(), cb);
            if (cb.hasHit())
                add({e, object, cb.m_closestHitFraction * reach,
                     normalize(fromBt(cb.m_hitNormalWorld))});
        }
        return true;
    }
    void add(const Hit& h) {
        if (all) {
            hits.push_back(h);
            return;
        }
        // Cast every frame: the nearest is kept aside rather than in a list of its own.
        nearest = h;
        found = true;
        m_lambda_max = h.distance / length;  // nothing farther can matter now
    }
    void cast(btBroadphaseInterface& broadphase) {
        broadphase.rayTest(toBt(origin), toBt(origin + dir * length), *this);
        std::sort(hits.begin(), hits.end(),
                  [](const Hit& a, const Hit& b) { return a.distance < b.distance; });
    }
    // After cast(): the nearest hit, or null.
    const Hit* first() const {
        if (!all) return found ? &nearest : nullptr;
        return hits.empty() ? nullptr : &hits.front();
    }
};

}  // namespace engine::physics_detail
