#pragma once
// Every frame, names what the player looks at (look_ray.h) under the crosshair. Things on the
// layer "ThingToDisplay" show their name; those also tagged "Interactable" show the interact
// button and turn the crosshair red. The button and the colour stay as they are while the
// player looks from one named thing to another, and go back to hidden and white only when
// nothing named is in reach.
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace game {

class ThingsNameDisplay : public engine::Component {
  public:
    void update(float dt) override;

    static void describe(engine::TypeBuilder<ThingsNameDisplay>& t);
};

}  // namespace game
