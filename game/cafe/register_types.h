#pragma once
#include "engine/core/type_registry.h"

namespace game {

// CustomerWandering, InCafe, CafeDoorOpenByPublic, CheckExit, ClearGarbage.
void registerCafeTypes(engine::Registry& registry);

}  // namespace game
