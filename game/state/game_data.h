#pragma once
// The player's record: progress, money, score, play time, name, flags and everything owned
// or applied. One record exists for the whole run; every controller holds the same one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct GameData {
    int32_t TimeInGame = 0;      // whole seconds of play
    int32_t LevelCompleted = 0;  // levels completed in sequence = index of the next level
    int32_t TotalScores = 0;
    int32_t Cash = 0;  // may go negative
    std::optional<std::string> PlayerName;
    bool SetPlayerName = false;
    bool RemoveAds = false;
    bool FirstTime = false;
    std::vector<std::string> FloorTexture;
    std::vector<std::string> CeilingTexture;
    std::vector<std::string> InnerWallTexture;
    std::vector<std::string> BoundaryWallTexture;
    std::vector<std::string> GameObjects;
    std::vector<std::string> Paintings;
    std::vector<std::string> Cars;

    std::string name;  // the record's own name, written last in the stored form

    // Not a member of the stored form: the sum of the cash changes started but not landed
    // yet (they land when the cash label's swell completes). A save counts them in, so
    // quitting or crashing during the swell never keeps a purchase while giving its price back.
    int64_t CashUnderWay = 0;

    bool operator==(const GameData&) const = default;
};

// Where the authored starting record lives under assets/.
inline constexpr const char* kStartingRecordPath = "data/GameData.json";

}  // namespace game
