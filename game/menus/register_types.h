#pragma once
#include "engine/core/type_registry.h"

namespace game {

// The menu scenes' controllers: MainMenuHandler, LevelSelection, LoadingHandler,
// and PanelSwitch for panels no controller owns.
void registerMenusTypes(engine::Registry& registry);

}  // namespace game
