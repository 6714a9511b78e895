#pragma once
// The clearance sensor beside a car: while anything is inside its volume the player may not
// step out of the car (the director's CanGetOut). No tag test: any collider blocks.
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace game {

class CheckExit : public engine::Component {
  public:
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<CheckExit>& t);
};

}  // namespace game
