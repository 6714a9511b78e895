/*
 * Turns a named operation of a component into a delayed or repeating call. The call itself lives
 * in calls_ under a sequence number, while queue_ orders just due times and numbers, and step()
 * joins the two again. The map decides whether a call still exists, so cancelling removes the map
 * entry and leaves the queue entry to be skipped when it comes up.
 */
#include "engine/core/scheduler.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

namespace engine {

void Scheduler::invoke(Component& owner, std::string_view op, double delaySeconds) {
    schedule(owner, op, delaySeconds, 0);
}

void Scheduler::invokeRepeating(Component& owner, std::string_view op, double delaySeconds,
                                double intervalSeconds) {
    if (intervalSeconds <= 0) {
        log_.error("invokeRepeating of '" + std::string(op) + "' needs an interval above 0");
        return;
    }
    schedule(owner, op, delaySeconds, intervalSeconds);
}

void Scheduler::schedule(Component& owner, std::string_view op, double delay, double interval) {
    const OpInfo* info = owner.type().op(op);
    if (!info) {
        log_.error("No operation '" + std::string(op) + "' on " + owner.typeName() + " of '" +
                   owner.gameObject().name() + "' to call later");
        return;
    }
    // step() passes an empty OpArg, so an operation that expects a value is refused here.
    if (info->arg != ArgKind::None) {
        log_.error("Operation '" + std::string(op) +
                   "' takes an argument; it can't be called later");
        return;
    }
    uint64_t seq = nextSeq_++;
    Nanos due = time_.gameNanos() + toNanos(delay < 0 ? 0 : delay);
    calls_.emplace(seq, Call{Ref<Component>(&owner), &owner, info, toNanos(interval)});
    queue_.push({due, seq});
}

void Scheduler::cancel(const Component& owner) {
    std::erase_if(calls_, [&](const auto& kv) { return kv.second.ownerRaw == &owner; });
}

void Scheduler::cancel(const Component& owner, std::string_view op) {
    std::erase_if(calls_, [&](const auto& kv) {
        return kv.second.ownerRaw == &owner && kv.second.op->name == op;
    });
}

bool Scheduler::isInvoking(const Component& owner, std::string_view op) const {
    for (const auto& [seq, c] : calls_)
        if (c.ownerRaw == &owner && c.op->name == op && c.owner) return true;
    return false;
}

void Scheduler::step() {
    const Nanos now = time_.gameNanos();
    while (!queue_.empty() && queue_.top().due <= now) {
        Due d = queue_.top();
        queue_.pop();
        auto it = calls_.find(d.seq);
        if (it == calls_.end()) continue;  // cancelled
        Call call = it->second;
        calls_.erase(it);
        Component* owner = call.owner.get();
        if (!owner || owner->isDestroyed()) continue;
        // The next round is stored before the operation runs, so the operation can cancel its own
        // repetition. It counts from d.due: with due 1 s, interval 1 s and now 3.5 s, this step
        // runs the calls for 1, 2 and 3 s and leaves 4 s queued.
        if (call.interval > 0) {
            uint64_t seq = nextSeq_++;
            calls_.emplace(seq, call);
            queue_.push({d.due + call.interval, seq});
        }
        call.op->call(*owner, OpArg());
    }
}

}  // namespace engine
