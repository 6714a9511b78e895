/*
 * Turns SDL controller events into calls on the engine's pad state. handle keeps one open SDL
 * handle per instance id in open_: a device-added event opens a pad and announces it, a removal
 * closes it and withdraws it. Remaining events go to applyControllerEvent, which translates
 * buttons and axis values without looking at open_.
 */
#include "platform/sdl/gamepad_events.h"

#include <algorithm>

#include "engine/input/gamepads.h"

namespace platform {

namespace {

// Leaves out untouched when it returns false, so the caller must not read it then.
bool mapButton(Uint8 b, engine::PadButton& out) {
    using engine::PadButton;
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            out = PadButton::South;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = PadButton::East;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = PadButton::West;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = PadButton::North;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = PadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = PadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = PadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = PadButton::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = PadButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = PadButton::DpadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = PadButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = PadButton::DpadRight;
            return true;
        default:
            return false;
    }
}

}  // namespace

bool applyControllerEvent(const SDL_Event& e, engine::Gamepads& pads) {
    using engine::PadAxis;
    if (e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP) {
        engine::PadButton b;
        // b has no value until mapButton succeeds; an unmapped button stops here before the pads
        // see it.
        if (!mapButton(e.cbutton.button, b)) return false;
        pads.setButton(e.cbutton.which, b, e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    }
    if (e.type != SDL_CONTROLLERAXISMOTION) return false;
    // SDL's sticks grow down and to the right from -32768 to 32767; ours have up positive.
    float v = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
    // v now lies in -1 to 1: 32767 gives exactly 1, while -32768 gives about -1.00003 and is
    // clamped to -1.
    switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            pads.setAxis(e.caxis.which, PadAxis::LeftX, v);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            // A stick pushed fully up reports -32768, so v is -1 and the engine gets +1.
            pads.setAxis(e.caxis.which, PadAxis::LeftY, -v);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            pads.setAxis(e.caxis.which, PadAxis::RightX, v);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            pads.setAxis(e.caxis.which, PadAxis::RightY, -v);
            break;
        // SDL's triggers rest at 0 and reach 32767, so v runs from 0 to 1 and needs no flip.
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            pads.setAxis(e.caxis.which, PadAxis::LeftTrigger, v);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            pads.setAxis(e.caxis.which, PadAxis::RightTrigger, v);
            break;
        default:
            return false;
    }
    return true;
}

GamepadEvents::GamepadEvents() {
    // On failure handle refuses every event and the destructor skips the shutdown.
    ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

GamepadEvents::~GamepadEvents() {
    // Handles are closed while the subsystem is still up; quitting then gives back the one
    // reference the constructor took.
    for (auto& [id, pad] : open_)
        SDL_GameControllerClose(pad);
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamepadEvents::handle(const SDL_Event& e, engine::Gamepads& pads) {
    if (!ready_) return false;
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // Pads present at start arrive this way too. `which` is a device index here.
            SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
            // A pad that won't open is skipped, but the event still counts as handled.
            if (!pad) return true;
            // Device indexes shift as pads come and go. The instance id stays with the connection,
            // and later button, axis and removal events carry it.
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            // SDL counts opens of the same pad, so the extra close drops one count and the stored
            // handle stays valid.
            if (open_.count(id)) {
                SDL_GameControllerClose(pad);  // the same pad announced twice
                return true;
            }
            open_[id] = pad;
            pads.added(id);
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // For a removal `which` is the instance id, not a device index, so it matches the
            // map's key.
            auto it = open_.find(e.cdevice.which);
            if (it != open_.end()) {
                SDL_GameControllerClose(it->second);
                open_.erase(it);
            }
            pads.removed(e.cdevice.which);
            return true;
        }
        default:
            return applyControllerEvent(e, pads);
    }
}

}  // namespace platform
