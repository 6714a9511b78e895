/*
 * Folds a stored copy into the record in memory field by field and reports what a caller may have
 * to show. Merging the same copy again leaves the record unchanged, though the flag and name
 * effects are reported again.
 */
#include "game/online/record_merge.h"

namespace game {

MergeEffects mergeStoredCopy(GameData& l, const StoredCopy& stored) {
    const GameData& r = stored.data;
    MergeEffects fx;
    if (r.TimeInGame > l.TimeInGame) l.TimeInGame = r.TimeInGame;
    if (r.LevelCompleted > l.LevelCompleted) l.LevelCompleted = r.LevelCompleted;
    if (r.TotalScores > l.TotalScores) l.TotalScores = r.TotalScores;
    if (r.Cash > l.Cash) {
        l.Cash = r.Cash;
        fx.cashRaised = true;
    }
    if (r.SetPlayerName) {
        l.SetPlayerName = true;
        fx.setPlayerName = true;
    }
    // Unlike the numbers, a stored name wins over a different one in memory; an absent name
    // changes nothing.
    if (r.PlayerName) {
        l.PlayerName = r.PlayerName;
        fx.nameTaken = true;
    }
    if (!r.FirstTime) {
        l.FirstTime = false;
        fx.firstTimeCleared = true;
    }
    if (r.RemoveAds) l.RemoveAds = true;
    std::vector<std::string> GameData::*lists[] = {&GameData::FloorTexture,
                                                   &GameData::CeilingTexture,
                                                   &GameData::InnerWallTexture,
                                                   &GameData::BoundaryWallTexture,
                                                   &GameData::GameObjects,
                                                   &GameData::Paintings,
                                                   &GameData::Cars};
    for (size_t i = 0; i < std::size(lists); ++i) {
        // Length alone decides: at equal length the list in memory stays, even if the entries
        // differ.
        if ((r.*lists[i]).size() > (l.*lists[i]).size()) l.*lists[i] = r.*lists[i];
    }
    return fx;
}

}  // namespace game
