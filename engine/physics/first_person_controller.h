#pragma once
// Walking and looking for the player's character. Needs a CharacterController on the same
// object; the object's FIRST CHILD is the head (the camera hangs on it or is it).
//
// Looking turns the head: yaw and pitch both live in the head's local rotation, read back
// every frame, so game code may place the character (its position and world rotation) and
// turn the head (its world rotation) at any time and looking goes on from there. Walking
// goes where the head faces, flattened onto the ground.
//
// Input, read every frame while the component is enabled:
//   walk: axes "Horizontal" / "Vertical" (-1 .. 1, the on-screen stick) plus W A S D and the
//         arrow keys;
//   look: axes "LookX" / "LookY" (the frame's drag on the look area; +LookY looks up), each
//         unit turning `lookSensitivity` degrees, plus the mouse delta in pixels (moving the
//         mouse down looks down), each pixel turning `mouseSensitivity` degrees. The platform
//         reports mouse motion only while the pointer is held for looking.
#include "engine/core/component.h"

namespace engine {

template <class T>
class TypeBuilder;

class FirstPersonController : public Component {
  public:
    float walkSpeed = 4.0f;          // units per second at full stick
    float lookSensitivity = 0.25f;   // degrees per look-axis unit
    float mouseSensitivity = 0.15f;  // degrees per pixel
    float minPitch = -80.0f;         // degrees; negative looks up
    float maxPitch = 80.0f;

    void update(float dt) override;

    static void describe(TypeBuilder<FirstPersonController>& t);
};

}  // namespace engine
