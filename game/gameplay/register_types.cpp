/*
 * Makes the gameplay components known to the engine's type registry, one registration per class,
 * each under a text name.
 */
#include "game/gameplay/register_types.h"

#include "game/gameplay/game_play_handler.h"
#include "game/gameplay/interact.h"
#include "game/gameplay/things_name_display.h"
#include "game/gameplay/time_handler.h"
#include "game/gameplay/time_in_game.h"
#include "game/gameplay/ui_manager.h"

namespace game {

// The text is given separately from the class, so renaming a class in code leaves its registered
// name unchanged.
void registerGameplayTypes(engine::Registry& registry) {
    engine::registerType<GamePlayHandler>(registry, "GamePlayHandler");
    engine::registerType<Interact>(registry, "Interact");
    engine::registerType<ThingsNameDisplay>(registry, "ThingsNameDisplay");
    engine::registerType<TimeHandler>(registry, "TimeHandler");
    engine::registerType<TimeInGame>(registry, "TimeInGame");
    engine::registerType<UIManager>(registry, "UIManager");
}

}  // namespace game
