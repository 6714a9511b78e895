#pragma once
// The controller of the "Level" scene: a grid of level buttons in which completed levels
// carry their mark, the next level is open and pulses, and later levels stay locked.
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/type_builder.h"
#include "game/state/game_data.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace game {

class LevelSelection : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Button>> LockButtons;
    std::vector<engine::Ref<engine::Button>> SimpleButtons;
    std::vector<engine::Ref<engine::Image>> CompletedImages;
    engine::AssetRef<GameData> Gdata;

    void start() override;

    void LevelSeletion(int level);
    void LockButton();
    void OnBackClick();

    static void describe(engine::TypeBuilder<LevelSelection>& t);
};

}  // namespace game
