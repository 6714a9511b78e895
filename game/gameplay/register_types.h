#pragma once
#include "engine/core/type_registry.h"

namespace game {

// GamePlayHandler, Interact, ThingsNameDisplay, TimeHandler, TimeInGame.
void registerGameplayTypes(engine::Registry& registry);

}  // namespace game
