#include "game/state/game_manager.h"

#include "engine/core/world.h"

namespace game {

void GameManager::awake() {
    // A scene that brings a game manager again (the start-up scene re-loaded) brings a copy:
    // the registered one keeps the level and the record.
    if (instance && instance.get() != this) {
        world().destroy(&gameObject());
        return;
    }
    instance = this;
    world().markPersistent(&gameObject());
}

void GameManager::ChangeScene(std::string SceneName) {
    world().loadScene(SceneName);
}

void GameManager::describe(engine::TypeBuilder<GameManager>& t) {
    t.field("Level", &GameManager::Level)
        .field("Gdata", &GameManager::Gdata)
        .op("ChangeScene", &GameManager::ChangeScene)
        .statics("instance", [] { return instance; });
}

}  // namespace game
