#pragma once
// The trigger volume at the café door: a customer walking into it opens the door (and the
// door sound plays). It never closes the door; the player does that.
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace game {

class CafeDoorOpenByPublic : public engine::Component {
  public:
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<CafeDoorOpenByPublic>& t);
};

}  // namespace game
