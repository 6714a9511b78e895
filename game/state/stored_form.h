#pragma once
// The stored form of the player's record: one compact JSON object, members in a fixed order,
// standard escapes, null for a missing name. The same text goes to the named preference
// "GameData" and to the back-end.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/state/game_data.h"

namespace game {

std::string toStoredForm(const GameData& record);

// A stored copy read back. Members are matched by name and others ignored; a missing member
// keeps a new record's value. A list member that is null is remembered as such (merging
// stops there).
struct StoredCopy {
    GameData data;
    // FloorTexture, CeilingTexture, InnerWallTexture, BoundaryWallTexture, GameObjects,
    // Paintings, Cars
    std::array<bool, 7> nullList{};
};

// Empty when the text is not a stored record; `error` says why.
std::optional<StoredCopy> readStoredForm(std::string_view text, std::string* error = nullptr);

}  // namespace game
