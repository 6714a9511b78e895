#pragma once
// Named animation states played by name (Play("walk")), drawn as procedural motion of a
// "body" object so characters don't glide: a walk bobs it up and down twice a stride and
// swings it from side to side once a stride. Changing state eases over about a tenth of a
// second. Time is game time, so a paused game holds the pose.
//
// The body is `target`, or else the object's first child, or else the object itself. A body
// is posed as an offset from where it stood when the animator first ran. The object itself
// gets the offset on top of wherever something else (a navigation agent, game code) last put
// it, so they keep moving it as before.
// Without authored states there are two: "idle" (still) and "walk".
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

template <class T>
class TypeBuilder;
template <class T>
class RecordBuilder;
class GameObject;

struct AnimState {
    std::string name;
    float frequency = 0;  // strides per second
    float bob = 0;        // height of each step's rise
    float swing = 0;      // degrees of side-to-side roll
    float lean = 0;       // degrees of forward tilt while in the state
    static void describe(RecordBuilder<AnimState>& r);
};

class Animator : public Component {
  public:
    std::vector<AnimState> states;
    std::string defaultState = "idle";
    Ref<GameObject> target;
    float speed = 1.0f;  // playback rate

    // Switches to the named state; the same state again changes nothing. An unknown name is
    // logged once and ignored.
    void Play(const std::string& state);
    const std::string& currentState() const { return current_; }
    bool IsPlaying(const std::string& state) const { return current_ == state; }
    float phase() const { return phase_; }  // strides since the state began

    void awake() override;
    void lateUpdate(float dt) override;
    void onDisable() override;

    static void describe(TypeBuilder<Animator>& t);

  private:
    const AnimState* find(const std::string& name) const;
    GameObject* body() const;

    std::string current_;
    float phase_ = 0;
    Vec3 restPosition_;
    Quat restRotation_;
    Ref<GameObject> posed_;  // the body whose rest pose we hold
    Vec3 offset_;            // applied now, eased towards the state's
    Vec3 angles_;            // applied now (lean, 0, swing)
    Vec3 setPosition_;       // the object's own pose as we left it (body = the object)
    Quat setRotation_;
    Quat cleanRotation_;  // the object's rotation before our turn was put on
    std::vector<std::string> warned_;
};

}  // namespace engine
