#pragma once
#include "engine/core/type_registry.h"

namespace game {

// The menu scenes' controllers: MainMenuHandler, LevelSelection, LoadingHandler.
void registerMenusTypes(engine::Registry& registry);

}  // namespace game
