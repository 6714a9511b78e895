#pragma once
// Game controllers through SDL's game-controller API: pads plugged in before or while the
// game runs are opened and fed to engine::Input by their instance id; an unplugged one is
// closed and lets go of what it held.
#include <SDL.h>

#include <map>

namespace engine {
class Gamepads;
}

namespace platform {

class GamepadEvents {
  public:
    GamepadEvents();  // opens the game-controller subsystem; without it, no pads
    ~GamepadEvents();
    GamepadEvents(const GamepadEvents&) = delete;
    GamepadEvents& operator=(const GamepadEvents&) = delete;

    // Takes controller events; false for any other event.
    bool handle(const SDL_Event& e, engine::Gamepads& pads);

  private:
    bool ready_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> open_;
};

// The engine's view of one controller event (axis or button), for an already announced pad.
// False for events it does not map (the guide button, a touchpad).
bool applyControllerEvent(const SDL_Event& e, engine::Gamepads& pads);

}  // namespace platform
