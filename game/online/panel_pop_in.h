#pragma once
// Grows its object back to full size (a control of the scene calls PopIn): the leaderboard
// view shrinks its panel away when it closes and leaves the regrowing to the scene.
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace game {

class PanelPopIn : public engine::Component {
  public:
    float Seconds = 0.25f;

    void PopIn();

    static void describe(engine::TypeBuilder<PanelPopIn>& t);
};

}  // namespace game
