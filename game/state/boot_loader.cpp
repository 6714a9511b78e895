/*
 * Loads FirstScene on start, through the registered GameManager when there is one and straight
 * from the world otherwise.
 */
#include "game/state/boot_loader.h"

#include "engine/core/world.h"
#include "game/state/game_manager.h"

namespace game {

void BootLoader::start() {
    if (GameManager::instance)
        GameManager::instance->ChangeScene(FirstScene);
    else
        world().loadScene(FirstScene);
}

void BootLoader::describe(engine::TypeBuilder<BootLoader>& t) {
    t.field("FirstScene", &BootLoader::FirstScene);
}

}  // namespace game
