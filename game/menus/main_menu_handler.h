#pragma once
// The controller of the "MainMenu" scene: the first-launch intro, name entry and gift, the
// player's name and balance, settings, information and leaderboard pages, links, the
// rewarded video, quitting, and the play button that leads to level selection.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/type_builder.h"
#include "game/state/game_data.h"

namespace game {

class MainMenuHandler : public engine::Component {
  public:
    static inline engine::Ref<MainMenuHandler> instance;

    engine::AssetRef<GameData> Gdata;
    engine::Ref<engine::GameObject> MainPanel;
    engine::Ref<engine::GameObject> CashText;

    void awake() override;
    void onDestroy() override;

    void OnWatchVideoSuccessfully();
    void AddCash(int amount);
    // The ad manager's way to switch the video button on.
    void EnableWatchVideoButton();

    static void describe(engine::TypeBuilder<MainMenuHandler>& t);
};

}  // namespace game
