#pragma once
// Turns with another object about the vertical axis, after every update: what a first-person
// character carries faces where its head looks (the head turns, the body does not).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"

namespace engine {

class GameObject;

class TurnWith : public Component {
  public:
    Ref<GameObject> target;

    void lateUpdate(float dt) override;

    static void describe(TypeBuilder<TurnWith>& t);
};

}  // namespace engine
