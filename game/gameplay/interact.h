#pragma once
// The interact button's action: whatever the player looks at (look_ray.h) is dispatched on its
// exact object name, in a fixed order; a few names act only in one level. Things are known
// by their names alone.
//
//   "Door"                       turn the door between its two authored positions; the
//                                café's second leaf (a PairedDoorLeaf) turns it too
//   "Painter" / "Artist"         the texture shop / the painting shop
//   "Carade", "X8", "HeatC11"    get into that car
//   "My Keyboard"                the online store
//   "Sign Board Open" / "Close"  close (asking to quit) / open the café; the board's name is
//                                its state
//   level 0 "Dealer", level 2 "Broom", level 4 "Shop Keeper", level 7 "Designer"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_builder.h"

namespace game {

class Interact : public engine::Component {
  public:
    void Interaction();

    static void describe(engine::TypeBuilder<Interact>& t);

  private:
    bool dispatchByLevel(engine::GameObject& hit);
    // Whoever was spoken to gestures back, if they can.
    void gesture(engine::GameObject& spokenTo);
};

// The café door's two positions, given as world Euler angles: open (yaw 270, the one the
// customers' door volume sets too) and shut (yaw 0). Which one the door is in is read from
// its rotation relative to its parent, whose y component is 0.7071068 when it is shut. That
// holds for a door whose parent (its hinge) is turned (0, 90, 0): then the two positions
// alternate. The sign of a quaternion is arbitrary and a rotation set in world space comes
// back relative to the parent with float rounding, so the test is on |y|, within 1e-4.
inline constexpr float kDoorShutY = 0.7071068f;
inline constexpr float kDoorPitch = -90.00001f;
inline constexpr float kDoorOpenYaw = 270.0f;
inline constexpr float kDoorShutYaw = 0.0f;
inline constexpr float kDoorRoll = 270.0f;

bool doorIsShut(const engine::Quat& localRotation);

}  // namespace game
