#pragma once
// Lives in the main menu and asks the ad manager, every `Interval` seconds, whether a
// rewarded video is ready, so the menu's video button comes on as soon as one is.
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace game {

class RewardedVideoButtonWatch : public engine::Component {
  public:
    float Interval = 0.5f;

    void start() override;
    void Check();

    static void describe(engine::TypeBuilder<RewardedVideoButtonWatch>& t);
};

}  // namespace game
