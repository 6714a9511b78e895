#pragma once
// A piece of garbage: a trigger volume that the held broom sweeps away. The broom is known by
// its object's name, "Broom". Each piece counts once (the director's Counter), pays 50 cash
// and is switched off for the rest of the scene.
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace game {

class ClearGarbage : public engine::Component {
  public:
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<ClearGarbage>& t);
};

inline constexpr int kCashPerPiece = 50;

}  // namespace game
