#pragma once
// The interact button's action: whatever the player looks at (look_ray.h) is dispatched on its
// exact object name, in a fixed order; a few names act only in one level. Things are known
// by their names alone.
//
//   "Door"                       turn the door between its two authored positions
//   "Painter" / "Artist"         the texture shop / the painting shop
//   "Carade", "X8", "HeatC11"    get into that car
//   "My Keyboard"                the online store
//   "Sign Board Open" / "Close"  close (asking to quit) / open the café; the board's name is
//                                its state
//   level 0 "Dealer", level 2 "Broom", level 4 "Shop Keeper", level 7 "Designer"
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace game {

class Interact : public engine::Component {
  public:
    void Interaction();

    static void describe(engine::TypeBuilder<Interact>& t);

  private:
    bool dispatchByLevel(engine::GameObject& hit);
};

// The door's two positions given its parent's orientation in the scene. The closed door's
// rotation relative to its parent has this y component.
inline constexpr float kDoorTurnedY = 0.7071068f;
inline constexpr float kDoorPitch = -90.00001f;

}  // namespace game
