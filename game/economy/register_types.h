#pragma once
#include "engine/core/type_registry.h"

namespace game {

// UIManager.
void registerEconomyTypes(engine::Registry& registry);

}  // namespace game
