#pragma once
// The one way a balance changes by an amount: it stops at the largest (or smallest) amount
// the record can hold rather than wrapping round.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/state/game_data.h"

namespace game {

inline int32_t creditedBalance(int32_t balance, int64_t delta) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{balance} + delta,
                                                    std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

inline void credit(GameData& record, int64_t delta) {
    record.Cash = creditedBalance(record.Cash, delta);
}

// A change that was under way (counted in by every save since it started) lands.
inline void landCredit(GameData& record, int64_t delta) {
    record.CashUnderWay -= delta;
    credit(record, delta);
}

}  // namespace game
