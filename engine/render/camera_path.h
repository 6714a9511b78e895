#pragma once
// A keyframed camera move: positions and rotations at set times, played on this object's
// transform while the component (and its object) is switched on. Each switch-on plays it
// from the start; it holds the last key at the end (or starts over when `loop` is set).
// Keys are eased in and out, positions follow a smooth curve through them.
//
//   {"type": "CameraPath", "keys": [
//       {"time": 0, "position": [0, 20, -30], "rotation": [30, 0, 0]},
//       {"time": 4, "position": [0, 3, -6], "rotation": [10, 0, 0]}]}
//
// Time is game time, so a paused game (time scale near 0) holds the camera still.
#include <vector>

#include "engine/core/codec.h"
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace engine {

struct CameraKey {
    float time = 0;
    Vec3 position;
    Vec3 rotation;  // Euler degrees

    static void describe(RecordBuilder<CameraKey>& b) {
        b.field("time", &CameraKey::time)
            .field("position", &CameraKey::position)
            .field("rotation", &CameraKey::rotation);
    }
};

class CameraPath : public Component {
  public:
    std::vector<CameraKey> keys;
    bool loop = false;
    bool local = false;  // keys are relative to the parent instead of the world

    float duration() const { return keys.empty() ? 0 : keys.back().time; }
    float time() const { return time_; }
    bool finished() const { return !loop && time_ >= duration(); }
    // Places the transform where the path is at time t.
    void sample(float t);

    void onEnable() override;
    void update(float dt) override;

    static void describe(TypeBuilder<CameraPath>& t);

  private:
    float time_ = 0;
};

}  // namespace engine
