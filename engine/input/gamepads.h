#pragma once
// Game controllers as the engine reads them: buttons by their place on the pad (South is
// the bottom face button whatever its label), two sticks and two triggers. The platform
// feeds each connected pad by its id; readers see every pad at once, so whichever the
// player picks up works. A pad that is unplugged lets go of everything it held.
#include <array>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.h"

namespace engine {

enum class PadButton {
    South,
    East,
    West,
    North,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

// Sticks read -1..1 with right and up positive; triggers 0..1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// "South", "Start"... as scenes name them; false when the name is none of them.
bool padButtonNamed(std::string_view name, PadButton& out);

class Gamepads {
  public:
    static constexpr float kStickDeadZone = 0.2f;
    static constexpr float kTriggerDeadZone = 0.1f;

    // ---- fed by the platform ----
    void added(int id);
    void removed(int id);
    void setButton(int id, PadButton b, bool down);
    void setAxis(int id, PadAxis a, float value);

    // ---- read by the engine and the game ----
    bool connected() const { return !pads_.empty(); }
    bool button(PadButton b) const;
    bool buttonDown(PadButton b) const { return pressed_[index(b)]; }  // this frame only
    // A stick with a round dead zone, rescaled so it still reaches 1.
    Vec2 stick(bool right) const;
    float trigger(bool right) const;

    void beginFrame();

  private:
    static size_t index(PadButton b) { return static_cast<size_t>(b); }
    struct Pad {
        std::array<bool, static_cast<size_t>(PadButton::Count)> buttons{};
        std::array<float, static_cast<size_t>(PadAxis::Count)> axes{};
    };
    float axis(PadAxis a) const;  // the pad pushed furthest wins

    std::unordered_map<int, Pad> pads_;
    std::array<bool, static_cast<size_t>(PadButton::Count)> pressed_{};
    std::array<bool, static_cast<size_t>(PadButton::Count)> pressedPending_{};
};

}  // namespace engine
