/*
 * Sends a scene change to the game manager if one exists, otherwise directly to the world.
 */
#include "game/menus/scene_change.h"

#include "engine/core/world.h"
#include "game/state/game_manager.h"

namespace game {

void changeScene(engine::World& world, const std::string& scene) {
    if (GameManager* gm = GameManager::instance.get())
        gm->ChangeScene(scene);
    else
        world.loadScene(scene);
}

}  // namespace game
