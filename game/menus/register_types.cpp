/*
 * Enters the menu component types, ControlsPanel included, in the engine's registry under their
 * class names.
 */
#include "game/menus/register_types.h"

#include "game/menus/controls_panel.h"
#include "game/menus/level_selection.h"
#include "game/menus/loading_handler.h"
#include "game/menus/main_menu_handler.h"
#include "game/menus/panel_switch.h"

namespace game {

void registerMenusTypes(engine::Registry& registry) {
    // The string is independent of the class, so renaming the class leaves the registered name as
    // it was.
    engine::registerType<MainMenuHandler>(registry, "MainMenuHandler");
    engine::registerType<LevelSelection>(registry, "LevelSelection");
    engine::registerType<LoadingHandler>(registry, "LoadingHandler");
    engine::registerType<PanelSwitch>(registry, "PanelSwitch");
    engine::registerType<ControlsPanel>(registry, "ControlsPanel");
}

}  // namespace game
