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
// Without authored states there are three: "idle" (still), "walk" and "talk" (a gesture that
// goes back to the default state after a few seconds).
//
// A character drawn with a skinned model plays the model's clips of the same names instead
// (blended over a fifth of a second, no procedural motion); one that "walks" without moving
// shows its idle clip, so nobody marches on the spot. The clips are sampled only when
// something draws the model, so headless runs pay nothing for them.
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
class Model;
struct NodePose;

struct AnimState {
    std::string name;
    float frequency = 0;  // strides per second
    float bob = 0;        // height of each step's rise
    float swing = 0;      // degrees of side-to-side roll
    float lean = 0;       // degrees of forward tilt while in the state
    float length = 0;     // seconds before going back to the default state; 0: until changed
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
    bool hasState(const std::string& state) const { return find(state) != nullptr; }

    // The clip shown now ("walk", or "idle" while standing), and whether a skinned model
    // drives the character (no procedural motion then).
    const std::string& shownClip() const { return shown_; }
    bool playsClips() const { return clips_; }
    // Poses `model`'s nodes for this moment: the shown clip, blended from the last one.
    // A clip the model lacks falls back to its "idle", then to the rest pose.
    void pose(const Model& model, std::vector<NodePose>& out) const;

    void awake() override;
    void lateUpdate(float dt) override;
    void onDisable() override;

    static void describe(TypeBuilder<Animator>& t);

  private:
    const AnimState* find(const std::string& name) const;
    GameObject* body() const;
    bool drawsSkinnedModel() const;
    void advanceClips(float dt);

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
    bool clips_ = false;
    bool clipsChecked_ = false;
    float stateTime_ = 0;  // game seconds in the current state
    std::string shown_, lastShown_;
    float shownTime_ = 0, lastShownTime_ = 0, blend_ = 1;
    Vec3 lastWorld_;
    bool haveLastWorld_ = false;
    float speedSeen_ = 0;  // smoothed, metres per second
};

}  // namespace engine
