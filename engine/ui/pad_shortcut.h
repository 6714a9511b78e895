#pragma once
// A game-controller button that presses the Button on the same object, as a finger on it
// would: only while the control is shown and would take a tap at its centre. When several
// shown controls name the same pad button (the Back of a panel over another's), the one
// switched on last takes it. PadNavigation does the pressing.
#include <string>

#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace engine {

class PadShortcut : public Component {
  public:
    std::string button = "South";  // a PadButton name (engine/input/gamepads.h)

    void onEnable() override;
    uint64_t enabledOrder() const { return order_; }

    static void describe(TypeBuilder<PadShortcut>& t) { t.field("button", &PadShortcut::button); }

  private:
    uint64_t order_ = 0;
};

}  // namespace engine
