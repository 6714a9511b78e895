#pragma once
// Carries the level index and the player's record from scene to scene, and is the one place
// that changes the scene. Lives on an object of the start-up scene for the whole run.
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/type_builder.h"
#include "game/state/game_data.h"

namespace game {

class GameManager : public engine::Component {
  public:
    static inline engine::Ref<GameManager> instance;

    int32_t Level = 0;
    engine::AssetRef<GameData> Gdata;

    void awake() override;
    void ChangeScene(std::string SceneName);

    static void describe(engine::TypeBuilder<GameManager>& t);
};

}  // namespace game
