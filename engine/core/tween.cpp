/*
 * Animates values by calling a stored function with eased progress on each step. The transform
 * tweens capture their start value when they are made, not at their first step, and pass a lambda
 * to add(). step() advances the elapsed time, works out loops and direction, applies the value and
 * runs the completion. Killing and finishing just set flags, and step() removes flagged tweens at
 * its end, so callbacks can create or kill tweens while it runs.
 */
#include "engine/core/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace engine {

Tween& TweenManager::add(GameObject* target, float duration, std::function<void(float)> apply) {
    // Each tween has its own heap allocation, so the returned reference survives growth of the
    // vector. It is valid until step() removes the tween.
    auto t = std::make_unique<Tween>();
    t->target_ = target;
    // Tells a tween made without a target from one whose target has gone.
    t->hasTarget_ = target != nullptr;
    t->duration_ = std::max(0.0f, duration);
    t->apply_ = std::move(apply);
    tweens_.push_back(std::move(t));
    return *tweens_.back();
}

Tween& TweenManager::scale(GameObject& target, Vec3 to, float duration) {
    Transform* tr = &target.transform();
    Vec3 from = tr->localScale();
    return add(&target, duration,
               [tr, from, to](float e) { tr->setLocalScale(lerp(from, to, e)); });
}

Tween& TweenManager::move(GameObject& target, Vec3 worldTo, float duration) {
    Transform* tr = &target.transform();
    Vec3 from = tr->position();
    return add(&target, duration,
               [tr, from, worldTo](float e) { tr->setPosition(lerp(from, worldTo, e)); });
}

Tween& TweenManager::localMove(GameObject& target, Vec3 to, float duration) {
    Transform* tr = &target.transform();
    Vec3 from = tr->localPosition();
    return add(&target, duration,
               [tr, from, to](float e) { tr->setLocalPosition(lerp(from, to, e)); });
}

Tween& TweenManager::localMoveAxis(GameObject& target, int axis, float to, float duration) {
    Transform* tr = &target.transform();
    float from = tr->localPosition()[axis];
    return add(&target, duration, [tr, axis, from, to](float e) {
        // The other two coordinates are read afresh, so tweens on different axes of one object can
        // run together.
        Vec3 p = tr->localPosition();
        p[axis] = from + (to - from) * e;
        tr->setLocalPosition(p);
    });
}

Tween& TweenManager::punchPosition(GameObject& target, Vec3 punch, float duration, int vibrato,
                                   float elasticity, bool snapping) {
    Transform* tr = &target.transform();
    Vec3 start = tr->localPosition();
    float swings = std::max(1, vibrato);
    float elastic = clamp01(elasticity);
    auto& t = add(&target, duration, [=](float e) {
        // A sine that decays to nothing; swings back past the start scaled by elasticity.
        float wave = std::sin(e * swings * kPi);
        if (wave < 0) wave *= elastic;
        // With vibrato 10, e = 0.05 gives a wave of 1 and a push of 0.95 * punch; e = 0.15 gives
        // -1 * elastic, a swing of 0.85 * elastic * punch the other way. At e = 1 the decay factor
        // is 0, which lands on start.
        Vec3 p = start + punch * (wave * (1 - e));
        if (snapping) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
        tr->setLocalPosition(p);
    });
    t.setEase(Ease::Linear);
    return t;
}

Tween& TweenManager::custom(GameObject* target, float duration, std::function<void(float)> apply) {
    return add(target, duration, std::move(apply));
}

void TweenManager::killAll(const GameObject& target) {
    for (auto& t : tweens_)
        if (t->hasTarget_ && t->target_.get() == &target) t->killed_ = true;
}

void TweenManager::step() {
    size_t n = tweens_.size();  // tweens made by completions start next frame
    for (size_t i = 0; i < n; ++i) {
        Tween& t = *tweens_[i];
        if (t.killed_ || t.finished_) continue;
        if (t.hasTarget_ && (!t.target_ || t.target_->isDestroyed())) {
            t.killed_ = true;
            continue;
        }
        t.elapsed_ += t.realTime_ ? time_.realDeltaNanos() : time_.gameDeltaNanos();
        const Nanos len = toNanos(t.duration_);
        bool completed = false;
        float progress;
        // With no length to divide by, progress is fixed at 1; an endless tween counts one loop
        // per step.
        if (len <= 0) {
            progress = 1;
            completed = t.loops_ >= 0;
            if (t.loops_ < 0) t.loopsDone_++;
        } else {
            // Whole loops done this frame carry their leftover into the next loop.
            while (t.elapsed_ >= len) {
                // For an endless tween of 1 s, 2.25 s elapsed adds 2 to loopsDone_ and leaves
                // progress at 0.25.
                t.elapsed_ -= len;
                t.loopsDone_++;
                if (t.loops_ >= 0 && t.loopsDone_ >= t.loops_) {
                    completed = true;
                    break;
                }
            }
            progress = completed ? 1.0f : static_cast<float>(t.elapsed_) / static_cast<float>(len);
        }
        bool backwards = t.loopType_ == LoopType::Yoyo && (t.loopsDone_ % 2 == 1);
        // The last loop is already counted by now, so the parity test flips: two Yoyo loops of
        // nonzero length end with loopsDone_ = 2, which was a backward loop, and show 0.
        if (completed) backwards = t.loopType_ == LoopType::Yoyo && (t.loopsDone_ % 2 == 0);
        float shown = backwards ? 1 - progress : progress;
        t.apply_(evaluate(t.ease_, shown));
        if (completed) {
            t.finished_ = true;
            if (t.onComplete_) {
                auto action = std::move(t.onComplete_);
                action();
            }
        }
    }
    std::erase_if(tweens_,
                  [](const std::unique_ptr<Tween>& t) { return t->killed_ || t->finished_; });
}

size_t TweenManager::count() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->isAlive(); }));
}

}  // namespace engine
