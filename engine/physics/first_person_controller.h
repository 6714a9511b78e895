#pragma once
// Walking and looking for the player's character. Needs a CharacterController on the same
// object; the object's FIRST CHILD is the head (the camera hangs on it or is it).
//
// Looking turns the head: yaw and pitch both live in the head's local rotation, read back
// every frame, so game code may place the character (its position and world rotation) and
// turn the head (its world rotation) at any time and looking goes on from there. Walking
// goes where the head faces, flattened onto the ground.
//
// Input, read every frame while the component is enabled, from the named axes that the
// on-screen controls write (engine/ui/touch_controls.h; they also turn the keyboard and a
// held mouse into those axes, and write 0 while hidden, which holds the character still):
//   walk: "Horizontal" / "Vertical", -1 .. 1;
//   look: "LookX" / "LookY", the frame's turn in degrees (+LookY looks up), times
//         `lookSensitivity`.
// In a scene without on-screen controls, `keyboard` reads W A S D and the arrow keys here,
// and `mouseLook` turns with every mouse movement (`mouseSensitivity` degrees per pixel,
// moving the mouse down looks down).
#include "engine/core/component.h"

namespace engine {

template <class T>
class TypeBuilder;

class FirstPersonController : public Component {
  public:
    float walkSpeed = 4.0f;          // units per second at full stick
    float lookSensitivity = 1.0f;    // times the look axes
    float mouseSensitivity = 0.15f;  // degrees per pixel, with mouseLook
    bool keyboard = false;
    bool mouseLook = false;
    float minPitch = -80.0f;  // degrees; negative looks up
    float maxPitch = 80.0f;

    void update(float dt) override;

    static void describe(TypeBuilder<FirstPersonController>& t);
};

}  // namespace engine
