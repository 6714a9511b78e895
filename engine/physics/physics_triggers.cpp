// Trigger reports: which trigger pairs overlap after a step, and the enter / stay / exit
// calls that follow from the last step's pairs.
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/shape_overlap.h"

namespace engine {

using namespace physics_detail;

namespace physics_detail {

std::vector<TriggerPair> Impl::overlappingPairs() const {
    // Bullet's narrow phase skips trigger pairs (see skipTriggerPairs); the pairs whose bounds
    // meet are tested here on the shapes as placed for this step.
    std::vector<TriggerPair> out;
    btOverlappingPairCache* cache = broadphase->getOverlappingPairCache();
    const btBroadphasePairArray& all = cache->getOverlappingPairArray();
    for (int i = 0; i < all.size(); ++i) {
        const btBroadphasePair& pair = all[i];
        const Entry* a = entryOf(pair.m_pProxy0);
        const Entry* b = entryOf(pair.m_pProxy1);
        if (!a || !b || !a->collider || !b->collider) continue;
        if (!isTriggerKind(a->kind) && !isTriggerKind(b->kind)) continue;
        ColliderSlot* x = a->collider;
        ColliderSlot* y = b->collider;
        if (!shapesOverlap(x->built, y->built)) continue;
        if (x->serial > y->serial) std::swap(x, y);
        out.push_back({x->serial, y->serial, x->collider, y->collider});
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void Impl::forgetPairsOf(uint64_t serial) {
    std::erase_if(pairs, [&](const TriggerPair& p) { return p.a == serial || p.b == serial; });
}

}  // namespace physics_detail

namespace {

enum class Report { Enter, Stay, Exit };

bool present(Collider* c) {
    return c && c->isInPhysicsWorld() && c->isActiveAndEnabled();
}

// Every enabled component of `self`'s object hears about `other`.
void tell(Collider& self, Collider& other, Report r) {
    GameObject& o = self.gameObject();
    // Index loop: a handler may add components.
    for (size_t i = 0; i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (!present(&self) || !present(&other)) return;
        switch (r) {
            case Report::Enter:
                c->onTriggerEnter(other);
                break;
            case Report::Stay:
                c->onTriggerStay(other);
                break;
            case Report::Exit:
                c->onTriggerExit(other);
                break;
        }
    }
}

}  // namespace

void PhysicsWorld::deliverTriggerReports() {
    std::vector<TriggerPair> now = impl_->overlappingPairs();
    const std::vector<TriggerPair>& before = impl_->pairs;
    struct Event {
        Ref<Collider> a, b;
        Report r;
    };
    std::vector<Event> enters, stays, exits;
    size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && before[i] < now[j])) {
            exits.push_back({before[i].ca, before[i].cb, Report::Exit});
            ++i;
        } else if (i == before.size() || now[j] < before[i]) {
            enters.push_back({now[j].ca, now[j].cb, Report::Enter});
            ++j;
        } else {
            stays.push_back({now[j].ca, now[j].cb, Report::Stay});
            ++i;
            ++j;
        }
    }
    impl_->pairs = std::move(now);

    for (auto* list : {&enters, &stays, &exits})
        for (const Event& e : *list) {
            Collider* a = e.a.get();
            Collider* b = e.b.get();
            if (!present(a) || !present(b)) continue;
            // The trigger's side first (the lower serial when both are triggers).
            if (!a->isTrigger() && b->isTrigger()) std::swap(a, b);
            tell(*a, *b, e.r);
            tell(*b, *a, e.r);
        }
}

}  // namespace engine
