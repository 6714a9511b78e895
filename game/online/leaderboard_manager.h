#pragma once
// The main menu's leaderboard page: the rows the cloud profile fetched, sorted by score and
// numbered, one row object per player made from a template.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_builder.h"
#include "game/online/player_data.h"

namespace game {

class LeaderboardManager : public engine::Component {
  public:
    static inline engine::Ref<LeaderboardManager> Instance;

    engine::Ref<engine::GameObject> Parent;  // the scrolling container of the rows
    // The row template: its third, fourth and fifth children carry the texts for rank,
    // name and score. Usually kept switched off in the scene; each copy is switched on.
    engine::Ref<engine::GameObject> Tab;
    std::vector<engine::Ref<engine::GameObject>> _tabs;  // the rows shown, in order
    int SetLeaderboardPlayer = 100;  // 100 shows every row; any other value logs each row
    engine::Ref<engine::GameObject> LeaderBoardPannel;
    engine::Ref<engine::GameObject> LeaderBoardBg;
    // The leading rows of the last answer in the second display mode (up to and
    // including index SetLeaderboardPlayer); nothing reads it.
    std::vector<PlayerData> pd;
    // The container's local y that shows the first row (it belongs to the scene's layout).
    float FirstRowY = -2360.596f;

    void awake() override;
    void onDestroy() override;

    void OnLeaderboardReadyEvent(const std::string& key, const std::vector<PlayerData>& value);
    void PopulateLeaderboard(std::vector<PlayerData> rows);
    void ShowTop25Players(const std::vector<PlayerData>& rows);
    void SetPlayerData(int position, const PlayerData& player);
    void DestoryTabs();
    void OpenLeaderBoard();
    void CloseLeaderBoard();
    void Showfromfirst();

    static void describe(engine::TypeBuilder<LeaderboardManager>& t);

  private:
    int closing_ = 0;  // which close may still hide the background when its shrink ends
};

}  // namespace game
