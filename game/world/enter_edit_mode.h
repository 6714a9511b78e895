#pragma once
// The zone in the café where edit mode can be entered: while the player stands in it the
// edit-mode button's image is drawn (and so the button can be tapped); leaving hides it.
// Other colliders change nothing.
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace game {

class EnterEditMode : public engine::Component {
  public:
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<EnterEditMode>& t);

  private:
    void showButton(bool on);
};

}  // namespace game
