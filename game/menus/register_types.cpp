#include "game/menus/register_types.h"

#include "game/menus/main_menu_handler.h"

namespace game {

void registerMenusTypes(engine::Registry& registry) {
    engine::registerType<MainMenuHandler>(registry, "MainMenuHandler");
}

}  // namespace game
