#pragma once
// Menus and panels worked with a game controller. The D-pad moves a visible focus between
// the controls that would take a tap (the nearest one in that direction; the first press
// shows the focus on the control nearest the middle of the screen) and the South button
// presses the focused one. Pad buttons named by a PadShortcut press their control. A
// touch, or the pad unplugged, puts the focus away.
#include <optional>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/input/gamepads.h"
#include "engine/render/rect.h"

namespace engine {

class Button;

class PadNavigation : public Subsystem {
  public:
    explicit PadNavigation(World& world) : world_(world) {}

    void beginFrame() override;

    Button* focused() const { return focused_.get(); }
    // Where the focus ring goes, in window pixels; nothing while no control has the focus.
    std::optional<Rect> focusRect() const;

    uint64_t nextEnableOrder() { return ++enableOrder_; }

  private:
    bool takesTap(Button& button) const;
    void moveFocus(Vec2 direction);
    bool pressShortcut(PadButton pad);

    World& world_;
    Ref<Button> focused_;
    uint64_t enableOrder_ = 0;
};

}  // namespace engine
