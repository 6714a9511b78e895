#pragma once
// Shows or hides one object from a control in the scene (a button that opens a panel no
// controller owns, such as the quit confirmation from the settings).
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace game {

class PanelSwitch : public engine::Component {
  public:
    engine::Ref<engine::GameObject> Target;

    void Show();
    void Hide();

    static void describe(engine::TypeBuilder<PanelSwitch>& t);
};

}  // namespace game
