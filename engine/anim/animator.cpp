#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/codec.h"
#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"

namespace engine {

void AnimState::describe(RecordBuilder<AnimState>& r) {
    r.field("name", &AnimState::name)
        .field("frequency", &AnimState::frequency)
        .field("bob", &AnimState::bob)
        .field("swing", &AnimState::swing)
        .field("lean", &AnimState::lean)
        .field("length", &AnimState::length);
}

static const std::vector<AnimState>& builtInStates() {
    static const std::vector<AnimState> s = {
        {"idle", 0, 0, 0, 0, 0},
        {"walk", 0.9f, 0.05f, 4.0f, 3.0f, 0},
        {"talk", 0, 0, 0, 0, 3.0f},
    };
    return s;
}

const AnimState* Animator::find(const std::string& name) const {
    // The built-in states stand in only while `states` is empty: authoring a single state hides
    // all three, "idle" included.
    const auto& list = states.empty() ? builtInStates() : states;
    for (const auto& s : list)
        if (s.name == name) return &s;
    return nullptr;
}

GameObject* Animator::body() const {
    if (GameObject* t = target.get()) return t;
    if (GameObject* c = gameObject().child(0)) return c;
    return &gameObject();
}

void Animator::awake() {
    // A state picked by Play() before this runs is kept. A default that names no state leaves
    // current_ empty, with no warning.
    if (current_.empty()) current_ = find(defaultState) ? defaultState : std::string();
}

void Animator::Play(const std::string& state) {
    // Repeated calls don't restart the time counted towards `length`, so a built-in "talk" asked
    // for every frame still ends after 3 seconds.
    if (state == current_) return;
    if (!find(state)) {
        if (std::find(warned_.begin(), warned_.end(), state) == warned_.end()) {
            warned_.push_back(state);
            world().log().warning("Animator '" + gameObject().path() + "' has no state '" + state +
                                  "'");
        }
        return;
    }
    // offset_ and angles_ are left alone, so the new state eases in from the pose held now.
    current_ = state;
    phase_ = 0;
    stateTime_ = 0;
}

bool Animator::drawsSkinnedModel() const {
    bool found = false;
    GameObject* b = body();
    // The target may lie outside this object's own subtree, so both are searched.
    GameObject* roots[2] = {&gameObject(), b != &gameObject() ? b : nullptr};
    for (GameObject* root : roots) {
        if (!root) continue;
        root->visit([&](GameObject& o) {
            if (const auto* r = o.getComponent<MeshRenderer>(); r && !r->model.empty())
                found = true;
        });
    }
    return found;
}

void Animator::advanceClips(float dt) {
    // How fast the character really moves, smoothed over a few frames: agents brake and
    // wait, and a walk on the spot looks wrong.
    Vec3 here = transform().position();
    if (haveLastWorld_ && dt > 0) {
        Vec3 d = here - lastWorld_;
        d.y = 0;
        float k = 1.0f - std::exp(-dt / 0.15f);
        speedSeen_ += (length(d) / dt - speedSeen_) * k;
    }
    lastWorld_ = here;
    haveLastWorld_ = true;
    // A view, not a copy: this runs for every character every frame.
    std::string_view want = current_;
    if (want == "walk" && speedSeen_ < 0.15f) want = "idle";
    float rate = speed;
    if (want != shown_) {
        lastShown_ = shown_;
        lastShownTime_ = shownTime_;
        shown_.assign(want);
        shownTime_ = 0;
        blend_ = lastShown_.empty() ? 1.0f : 0.0f;
    }
    shownTime_ += dt * rate;
    lastShownTime_ += dt * rate;
    blend_ = std::min(1.0f, blend_ + dt / 0.2f);
}

void Animator::pose(const Model& model, std::vector<NodePose>& out) const {
    // Order matters: the rest pose lies underneath, the outgoing clip goes on at full weight, and
    // the incoming one is laid over it at blend_, which is 0.5 after 0.1 seconds.
    out = model.restPose();
    auto clipFor = [&](const std::string& name) {
        const ModelClip* c = model.clip(name);
        return c ? c : model.clip("idle");
    };
    if (blend_ < 1 && !lastShown_.empty())
        if (const ModelClip* c = clipFor(lastShown_))
            model.sampleClip(*c, lastShownTime_, true, 1, out);
    if (const ModelClip* c = clipFor(shown_.empty() ? current_ : shown_))
        model.sampleClip(*c, shownTime_, true, blend_ < 1 && !lastShown_.empty() ? blend_ : 1, out);
}

void Animator::lateUpdate(float dt) {
    const AnimState* state = find(current_);
    stateTime_ += dt;
    // The default state itself never times out. Play() may change current_ here, so the procedural
    // path looks its state up again.
    if (state && state->length > 0 && stateTime_ >= state->length && current_ != defaultState)
        Play(defaultState);
    if (!clipsChecked_) {
        clipsChecked_ = true;
        clips_ = drawsSkinnedModel();
    }
    if (clips_) {
        advanceClips(dt);
        return;
    }
    GameObject* b = body();
    if (!b) return;
    Transform& t = b->transform();
    // A new body brings its own rest pose, and easing starts again from zero.
    if (posed_.get() != b) {
        posed_ = b;
        restPosition_ = t.localPosition();
        restRotation_ = t.localRotation();
        cleanRotation_ = restRotation_;
        offset_ = {};
        angles_ = {};
    }
    const AnimState* s = find(current_);
    Vec3 wantOffset, wantAngles;
    if (s) {
        phase_ += s->frequency * speed * dt;
        phase_ -= std::floor(phase_);  // only the fraction of a stride matters
        float stride = 2 * kPi * phase_;
        // Two steps per stride: a rise and fall each; one sway to each side.
        wantOffset = Vec3::up() * (s->bob * 0.5f * (1.0f - std::cos(2 * stride)));
        wantAngles = {s->lean, 0, s->swing * std::sin(stride)};
    }
    float k = 1.0f - std::exp(-dt / 0.1f);
    // Kept because the transform still holds this offset, and the next line replaces it.
    Vec3 lastOffset = offset_;
    offset_ = lerp(offset_, wantOffset, k);
    angles_ = lerp(angles_, wantAngles, k);
    if (b == &gameObject()) {
        // Something else (an agent, game code) may move the object itself. What they wrote
        // is the clean pose; if nobody wrote since last frame, last frame's offset comes off.
        Vec3 p = t.localPosition();
        Quat r = t.localRotation();
        // The offset went on along the unturned rotation, so it comes off along that too.
        if (r == setRotation_) r = cleanRotation_;
        // Say the object stands at height 1 and was lifted by 0.03: 1.03 goes back to 1 before a
        // new 0.04 makes 1.04. Without this the offsets would pile up. It needs last frame's
        // cleanRotation_, so that is updated afterwards.
        if (p == setPosition_) p = p - cleanRotation_ * lastOffset;
        cleanRotation_ = r;
        t.setLocalPosition(p + r * offset_);
        t.setLocalRotation(r * Quat::euler(angles_));
        // Read back from the transform, so that next frame's exact comparison is with what it
        // really holds.
        setPosition_ = t.localPosition();
        setRotation_ = t.localRotation();
        return;
    }
    t.setLocalPosition(restPosition_ + restRotation_ * offset_);
    t.setLocalRotation(restRotation_ * Quat::euler(angles_));
}

void Animator::onDisable() {
    // Leave the body at rest rather than mid-stride.
    if (GameObject* b = posed_.get()) {
        Transform& t = b->transform();
        if (b == &gameObject()) {
            if (t.localPosition() == setPosition_ && t.localRotation() == setRotation_) {
                t.setLocalPosition(t.localPosition() - cleanRotation_ * offset_);
                t.setLocalRotation(cleanRotation_);
            }
        } else {
            t.setLocalPosition(restPosition_);
            t.setLocalRotation(restRotation_);
        }
        // Forgetting the body makes the next procedural update take a fresh rest pose, so a body
        // moved in the meantime isn't pulled back to the old one.
        posed_.reset();
    }
}

void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("states", &Animator::states)
        .field("defaultState", &Animator::defaultState)
        .field("target", &Animator::target)
        .field("speed", &Animator::speed)
        .op("Play", &Animator::Play);
}

}  // namespace engine
