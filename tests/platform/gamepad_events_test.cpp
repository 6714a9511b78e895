// SDL's controller events become the engine's pad state: up is positive, the face buttons
// go by their place, and a pad that was never announced changes nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/gamepads.h"
#include "platform/sdl/gamepad_events.h"

TEST(GamepadEvents, ControllerEventsBecomePadState) {
    engine::Gamepads pads;
    pads.added(3);
    auto axis = [&](Uint8 which, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = 3;
        e.caxis.axis = which;
        e.caxis.value = value;
        return platform::applyControllerEvent(e, pads);
    };
    auto button = [&](Uint8 which, bool down, SDL_JoystickID pad = 3) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = pad;
        e.cbutton.button = which;
        return platform::applyControllerEvent(e, pads);
    };
    EXPECT_TRUE(axis(SDL_CONTROLLER_AXIS_LEFTY, -32768));  // pushed fully up
    EXPECT_TRUE(axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    EXPECT_TRUE(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    EXPECT_FLOAT_EQ(pads.stick(false).y, 1);
    EXPECT_FLOAT_EQ(pads.stick(true).x, 1);
    EXPECT_FLOAT_EQ(pads.trigger(true), 1);

    EXPECT_TRUE(button(SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_TRUE(button(SDL_CONTROLLER_BUTTON_START, true));
    EXPECT_FALSE(button(SDL_CONTROLLER_BUTTON_GUIDE, true));
    pads.beginFrame();
    EXPECT_TRUE(pads.buttonDown(engine::PadButton::South));
    EXPECT_TRUE(pads.button(engine::PadButton::Start));
    button(SDL_CONTROLLER_BUTTON_B, true, 99);  // not announced
    pads.beginFrame();
    EXPECT_FALSE(pads.button(engine::PadButton::East));
    EXPECT_FALSE(pads.buttonDown(engine::PadButton::South));  // held, not pressed again
}
