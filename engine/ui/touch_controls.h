#pragma once
// On-screen controls that write engine::Input's named axes every frame, for the walking
// character and the cars to read (they never look at touches or keys themselves):
//
//   TouchStick      (left of the screen)  "Horizontal", "Vertical"   -1..1
//                   desktop: W A S D and the arrow keys; a game controller's left stick
//   TouchLookArea   (right of the screen) "LookX", "LookY"
//                   the finger's (or the held mouse's) movement this frame, in reference
//                   units (pixels at 1280x720), times `sensitivity`; desktop also: Q / E;
//                   a game controller's right stick
//   DrivingControls (the car canvas)      "Throttle" -1..1, "Steer" -1..1, "Brake" 0..1
//                   from its TouchAxisButtons (pedals, arrows, hand brake) and
//                   W/S/Up/Down, A/D/Left/Right, Space; a game controller's triggers
//                   (right drives, left brakes) and left stick (steers; back reverses)
//
// A control writes 0 while it is not shown (switched off, object inactive, or its canvas
// disabled), so hiding the controls stops the character. Controllers read
// input.axis("Horizontal") and so on in their update or fixedUpdate.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class TouchStick : public Component, public PointerHandler {
  public:
    float radius = 90;  // reference units for a full deflection
    bool keyboard = true;
    bool gamepad = true;
    Ref<RectTransform> knob;  // moved with the finger, if given
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";

    Vec2 value() const { return value_; }

    bool onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e, bool over) override;
    void update(float dt) override;
    void onDisable() override;

    static void describe(TypeBuilder<TouchStick>& t);

  private:
    int pointer_ = -1;
    Vec2 origin_, current_;
    Vec2 value_;
};

class TouchLookArea : public Component, public PointerHandler {
  public:
    float sensitivity = 0.15f;
    float keyTurnSpeed = 120;  // LookX per second while Q or E is held (already scaled)
    float padTurnSpeed = 150;  // LookX and LookY per second at the right stick's full tilt
    bool keyboard = true;
    bool gamepad = true;
    std::string xAxis = "LookX";
    std::string yAxis = "LookY";

    bool onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e, bool over) override;
    void update(float dt) override;
    void onDisable() override;

    static void describe(TypeBuilder<TouchLookArea>& t);

  private:
    int pointer_ = -1;
    Vec2 pending_;
};

// Holds an axis at `value` while a finger is on it (a pedal, a steering arrow).
class TouchAxisButton : public Component, public PointerHandler {
  public:
    std::string axis = "Throttle";
    float value = 1;

    bool isHeld() const { return held_ > 0 && isActiveAndEnabled(); }

    bool onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&, bool) override;
    void onDisable() override { held_ = 0; }

    static void describe(TypeBuilder<TouchAxisButton>& t);

  private:
    int held_ = 0;
};

class DrivingControls : public Component {
  public:
    bool keyboard = true;
    bool gamepad = true;

    void update(float dt) override;
    void onDisable() override;

    static void describe(TypeBuilder<DrivingControls>& t);
};

// Whether a UI object is on screen: active, and no canvas above it switched off.
bool isShownOnCanvas(const GameObject& object);

}  // namespace engine
