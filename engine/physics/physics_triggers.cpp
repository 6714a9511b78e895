// Trigger reports: which trigger pairs overlap after a step, and the enter / stay / exit
// calls that follow from the last step's pairs.
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/pair_memo.h"
#include "engine/physics/physics_internal.h"

namespace engine {

using namespace physics_detail;

namespace physics_detail {

void Impl::overlappingPairs(std::vector<FoundPair>& out) const {
    // Bullet's narrow phase skips trigger pairs (see skipTriggerPairs); the pairs whose bounds
    // meet are tested here on the shapes as placed for this step.
    out.clear();
    btOverlappingPairCache* cache = broadphase->getOverlappingPairCache();
    btBroadphasePairArray& all = cache->getOverlappingPairArray();
    for (int i = 0; i < all.size(); ++i) {
        btBroadphasePair& pair = all[i];
        const Entry* a = entryOf(pair.m_pProxy0);
        const Entry* b = entryOf(pair.m_pProxy1);
        if (!a || !b || !a->collider || !b->collider) continue;
        if (!isTriggerKind(a->kind) && !isTriggerKind(b->kind)) continue;
        ColliderSlot* x = a->collider;
        ColliderSlot* y = b->collider;
        if (!pairOverlaps(pair, x->built, x->placements, y->built, y->placements)) continue;
        if (x->serial > y->serial) std::swap(x, y);
        out.push_back({x->serial, y->serial, x, y});
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void Impl::forgetPairsOf(uint64_t serial) {
    auto of = [&](const TriggerPair& p) { return p.a == serial || p.b == serial; };
    if (!reporting) {
        std::erase_if(pairs, of);
        return;
    }
    // Reports are being read from the list: it is tidied when they are done.
    for (TriggerPair& p : pairs)
        if (of(p)) p.forgotten = true;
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
    if (!o.hasTriggerHearers()) return;
    // Index loop: a handler may add components.
    for (size_t i = 0; i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        if (!c->type().hearsTriggers || !c->isActiveAndEnabled()) continue;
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
    Impl& impl = *impl_;
    impl.overlappingPairs(impl.found);
    const std::vector<FoundPair>& now = impl.found;
    std::vector<TriggerPair>& before = impl.pairs;
    std::vector<TriggerPair>& next = impl.nextPairs;
    std::vector<TriggerPair>& exits = impl.parted;
    next.clear();
    exits.clear();
    // Pairs that stay keep their references; new ones make theirs; parted ones keep theirs
    // for the exit reports.
    size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && before[i] < now[j])) {
            exits.push_back(std::move(before[i]));
            ++i;
        } else if (i == before.size() || !(before[i] == now[j])) {
            next.push_back({now[j].a, now[j].b, now[j].sa->collider, now[j].sb->collider, true});
            ++j;
        } else {
            next.push_back({now[j].a, now[j].b, std::move(before[i].ca), std::move(before[i].cb)});
            ++i;
            ++j;
        }
    }
    before.swap(next);
    next.clear();

    auto report = [](const TriggerPair& p, Report r) {
        Collider* a = p.ca.get();
        Collider* b = p.cb.get();
        // Most pairs have nobody listening on either side (a parked car in a street's volume).
        if (!a || !b) return;
        if (!a->gameObject().hasTriggerHearers() && !b->gameObject().hasTriggerHearers()) return;
        if (!present(a) || !present(b)) return;
        // The trigger's side first (the lower serial when both are triggers).
        if (!a->isTrigger() && b->isTrigger()) std::swap(a, b);
        tell(*a, *b, r);
        tell(*b, *a, r);
    };
    // Handlers may switch colliders off, which forgets their pairs: the list is only marked
    // while it is read by index, and tidied after.
    impl_->reporting = true;
    std::vector<TriggerPair>& pairs = impl_->pairs;
    for (size_t k = 0; k < pairs.size(); ++k)
        if (pairs[k].entered) report(pairs[k], Report::Enter);
    for (size_t k = 0; k < pairs.size(); ++k)
        if (!pairs[k].entered) report(pairs[k], Report::Stay);
    for (const TriggerPair& p : exits)
        report(p, Report::Exit);
    exits.clear();
    impl_->reporting = false;
    std::erase_if(pairs, [](const TriggerPair& p) { return p.forgotten; });
    for (TriggerPair& p : pairs)
        p.entered = false;
}

}  // namespace engine
