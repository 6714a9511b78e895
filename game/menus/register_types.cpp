#include "game/menus/register_types.h"

#include "game/menus/level_selection.h"
#include "game/menus/loading_handler.h"
#include "game/menus/main_menu_handler.h"

namespace game {

void registerMenusTypes(engine::Registry& registry) {
    engine::registerType<MainMenuHandler>(registry, "MainMenuHandler");
    engine::registerType<LevelSelection>(registry, "LevelSelection");
    engine::registerType<LoadingHandler>(registry, "LoadingHandler");
}

}  // namespace game
