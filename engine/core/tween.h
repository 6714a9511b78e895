#pragma once
// Tweens of an object's transform: scale, move, local single-axis move, punch of position,
// and custom ones. Each runs on game time (or real time when asked), dies with its target,
// and can loop back and forth forever:
//
//   world.tweens().scale(label, Vec3{1.5f, 1.5f, 1.5f}, 0.6f)
//       .setEase(Ease::OutBounce)
//       .onComplete([this] { ... });
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/easing.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/time.h"

namespace engine {

class GameObject;

enum class LoopType { Restart, Yoyo };

class Tween {
  public:
    Tween& setEase(Ease e) {
        ease_ = e;
        return *this;
    }
    // `loops` plays in all; -1 plays forever. Yoyo plays every other loop backwards.
    Tween& setLoops(int loops, LoopType type = LoopType::Restart) {
        loops_ = loops;
        loopType_ = type;
        return *this;
    }
    Tween& onComplete(std::function<void()> action) {
        onComplete_ = std::move(action);
        return *this;
    }
    // Runs on real time, so a paused game (time scale near 0) doesn't hold it.
    Tween& setRealTime(bool real = true) {
        realTime_ = real;
        return *this;
    }
    void kill() { killed_ = true; }
    bool isAlive() const { return !killed_ && !finished_; }
    float duration() const { return duration_; }

  private:
    friend class TweenManager;
    Ref<GameObject> target_;
    bool hasTarget_ = false;
    std::function<void(float)> apply_;  // eased progress 0..1 (beyond for overshooting eases)
    float duration_ = 0;
    Nanos elapsed_ = 0;
    int loops_ = 1;
    int loopsDone_ = 0;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = kDefaultEase;
    bool realTime_ = false;
    bool killed_ = false;
    bool finished_ = false;
    std::function<void()> onComplete_;
};

class TweenManager {
  public:
    explicit TweenManager(const Time& time) : time_(time) {}

    Tween& scale(GameObject& target, Vec3 to, float duration);
    Tween& move(GameObject& target, Vec3 worldTo, float duration);
    Tween& localMove(GameObject& target, Vec3 to, float duration);
    // One coordinate of the local position (0 = x, 1 = y, 2 = z) to an absolute value.
    Tween& localMoveAxis(GameObject& target, int axis, float to, float duration);
    // A push toward `punch` that springs back to the start with `vibrato` oscillations;
    // `elasticity` (0-1) is how far it swings past the start; `snapping` rounds to whole units.
    Tween& punchPosition(GameObject& target, Vec3 punch, float duration, int vibrato = 10,
                         float elasticity = 1, bool snapping = false);
    // Any value: `apply` gets the eased progress. With a target, it dies with the target.
    Tween& custom(GameObject* target, float duration, std::function<void(float)> apply);

    void killAll(const GameObject& target);
    // Advances every tween by this frame's time; completions run in creation order.
    void step();
    size_t count() const;

  private:
    Tween& add(GameObject* target, float duration, std::function<void(float)> apply);
    const Time& time_;
    std::vector<std::unique_ptr<Tween>> tweens_;
};

}  // namespace engine
