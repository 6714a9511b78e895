#pragma once
// The stored form of the player's record: one compact JSON object, members in a fixed order,
// standard escapes, null for a missing name. The same text goes to the named preference
// "GameData" and to the back-end.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/game_data.h"

namespace game {

std::string toStoredForm(const GameData& record);

// What a save writes: the stored form of the record with the cash changes still under way
// counted in, as they will be once they land.
std::string toSavedForm(const GameData& record);

// A stored copy read back. Members are matched by name and others ignored; a missing member
// keeps a new record's value. So does a member that does not fit (a number beyond 32 bits, a
// string where a number goes, a list that is null or holds something other than names): it
// is named in `badMembers` and the other members are read all the same, so one damaged
// member never costs the rest of the player's progress.
struct StoredCopy {
    GameData data;
    std::vector<std::string> badMembers;  // one description per member that did not fit
};

// Empty only when the text is not a JSON object at all; `error` says why.
std::optional<StoredCopy> readStoredForm(std::string_view text, std::string* error = nullptr);

}  // namespace game
