#pragma once
// A stand-in for an intro video: while switched on it "plays" for `length` seconds of real
// time on the camera of its object, and the window shows an animated title card over that
// camera's view (headless runs draw nothing). Switching it off stops it at once; switching
// it on again plays it from the start. With `loop` it plays until switched off.
#include <string>

#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace engine {

class VideoPlayer : public Component {
  public:
    float length = 9;
    bool loop = false;
    std::string title = "Gaming Cafe";
    std::string subtitle;
    Color backgroundColor{0.08f, 0.06f, 0.16f, 1};
    Color accentColor{1.0f, 0.62f, 0.18f, 1};

    bool isPlaying() const;
    float time() const { return time_; }
    void play();
    void stop() { setEnabled(false); }

    void onEnable() override;
    void update(float dt) override;

    static void describe(TypeBuilder<VideoPlayer>& t);

  private:
    float time_ = 0;
};

}  // namespace engine
