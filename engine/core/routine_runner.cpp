/*
 * Keeps one entry for each started routine chain and polls the entries' wait states. start() runs
 * a routine up to its first wait, step() resumes those whose wait is over, and stopAll() and
 * prune() flag entries as cancelled. Flagged and finished entries are erased in compact(), which
 * does nothing while a resume is under way, so code inside a routine can start or stop others.
 */
#include "engine/core/routine_runner.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

using Wait = detail::RoutineState::Wait;

RoutineRunner::~RoutineRunner() {
    entries_.clear();
}

void RoutineRunner::start(Component& owner, Routine routine) {
    if (!routine.valid()) return;
    if (!owner.gameObject().activeInHierarchy()) {
        log_.warning("A routine can't start on '" + owner.gameObject().name() +
                     "': the object is inactive");
        return;
    }
    auto e = std::make_unique<Entry>();
    e->owner = &owner;
    e->ownerRaw = &owner;
    e->state = std::make_unique<detail::RoutineState>();
    e->state->time = &time_;
    e->state->current = routine.handle();
    // Must be set before the first resume, since the awaiters reach the state through the promise.
    routine.handle().promise().state = e->state.get();
    e->root = std::move(routine);
    // The entry lives on the heap, so this reference holds even when the routine starts others and
    // entries_ reallocates.
    Entry& ref = *e;
    entries_.push_back(std::move(e));
    resume(ref);
    compact();
}

void RoutineRunner::resume(Entry& e) {
    e.running = true;
    e.state->wait = Wait::Running;
    // A counter, not a flag, because a resumed routine can call start() and so resume another one
    // inside itself.
    ++depth_;
    e.state->current.resume();
    --depth_;
    e.running = false;
    if (!e.state->failure.empty()) {
        log_.error("A routine of '" + (e.owner ? e.owner->gameObject().name() : std::string("?")) +
                   "' ended on an error: " + e.state->failure);
        e.state->failure.clear();
        e.state->wait = Wait::Done;
    }
}

void RoutineRunner::stopAll(const Component& owner) {
    // Matches by raw address, which still works when the Ref already reads empty.
    for (auto& e : entries_)
        if (e->ownerRaw == &owner) e->cancelled = true;
    compact();
}

void RoutineRunner::prune() {
    for (auto& e : entries_) {
        Component* c = e->owner.get();
        if (!c || c->isDestroyed() || !c->gameObject().activeInHierarchy()) e->cancelled = true;
    }
    compact();
}

void RoutineRunner::step() {
    // Routines started during this step wait for the next frame's step.
    size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.cancelled || e.running) continue;
        Component* owner = e.owner.get();
        // Checked for each entry in turn, because an earlier routine in this step may have
        // destroyed or switched off the owner.
        if (!owner || owner->isDestroyed() || !owner->gameObject().activeInHierarchy()) {
            e.cancelled = true;
            continue;
        }
        bool ready = false;
        switch (e.state->wait) {
            case Wait::Seconds:
                ready = time_.gameNanos() >= e.state->due;
                break;
            case Wait::RealSeconds:
                ready = time_.realNanos() >= e.state->due;
                break;
            case Wait::NextFrame:
                ready = time_.frameCount() > e.state->frame;
                break;
            case Wait::Condition:
                ready = e.state->condition && e.state->condition();
                break;
            case Wait::Running:
            case Wait::Done:
                break;
        }
        if (ready) resume(e);
    }
    compact();
}

void RoutineRunner::compact() {
    if (depth_ > 0) return;
    // Erasing an entry destroys its coroutine, which must not happen while that coroutine is
    // executing.
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) {
        return !e->running && (e->cancelled || e->state->wait == Wait::Done);
    });
}

size_t RoutineRunner::count() const {
    size_t n = 0;
    for (const auto& e : entries_)
        if (!e->cancelled && e->state->wait != Wait::Done) ++n;
    return n;
}

}  // namespace engine
