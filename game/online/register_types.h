#pragma once
#include "engine/core/type_registry.h"

namespace game {

// CloudProfileManager.
void registerOnlineTypes(engine::Registry& registry);

}  // namespace game
