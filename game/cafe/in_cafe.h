#pragma once
// The trigger volume over the café interior. It counts the customers inside and, while any
// are, pays the player 2 cash per customer present every 10 s of game time. When the player
// walks in it switches to the café's music, hides the minimap and ends the levels whose goal
// is to reach the café (1, 5, and 4 once the player owns a computer "My"); walking out
// switches back.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_builder.h"

namespace game {

class InCafe : public engine::Component {
  public:
    bool chk = true;       // the player is outside; an arrival is handled only then
    int32_t counter = 0;   // customers inside
    bool cyclechk = true;  // no payment cycle is running

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    // One payment cycle: every 10 s, credit 2 per customer inside now; ends once a credit
    // finds the café empty.
    engine::Routine Pessa();

    static void describe(engine::TypeBuilder<InCafe>& t);
};

inline constexpr double kPaymentInterval = 10.0;
inline constexpr int kCashPerCustomer = 2;

}  // namespace game
